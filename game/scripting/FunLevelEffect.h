#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/ParticleSystem.h"
#include "game/scripting/FunStat.h"

namespace game {

/// A burst of coloured particles each time the fun meter reaches a new whole level.
class FunLevelEffect : public engine::Behaviour {
    ENGINE_TYPE(FunLevelEffect)
public:
    std::shared_ptr<FunStat> Fun;                ///< The meter watched.
    engine::Ref<engine::ParticleSystem> effect;  ///< Emits the bursts.
    std::int32_t effectEmissionAmount = 30;      ///< Particles per burst. [>= 0]
    /// The burst colour of each whole level, from level 0; every level the meter can reach needs one.
    std::vector<engine::Color> colorProfiles;
    std::shared_ptr<engine::Material> effectMaterial;  ///< The particles' material; its "_Color" is set per burst.
    std::int32_t lastLevel = 0;                        ///< The whole level of the last burst.

    /// Follows the meter from now on.
    void Start() override;
    void OnDestroy() override;
    /// Bursts when the meter's whole level differs from lastLevel.
    void LevelChanged();

private:
    std::shared_ptr<FunStat> subscribed_;  // the meter followed
};

}  // namespace game
