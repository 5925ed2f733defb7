#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Slider.h"
#include "game/scripting/FunStat.h"

namespace game {

/// Shows the fun meter on a slider as the share of its top.
class FunSlider : public engine::Behaviour {
    ENGINE_TYPE(FunSlider)
public:
    engine::Ref<engine::Slider> slider;  ///< The slider shown, range 0 to 1.
    std::shared_ptr<FunStat> funStat;    ///< The meter shown.

    /// Follows the meter from now on and shows it at once.
    void Start() override;
    void OnDestroy() override;
    /// Sets the slider to currentLevel / maxLevel (the slider clamps it).
    void UpdateSlider();

private:
    std::shared_ptr<FunStat> subscribed_;  // the meter followed, so a later change of funStat still unsubscribes
};

}  // namespace game
