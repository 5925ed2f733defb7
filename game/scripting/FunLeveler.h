#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/physics/Collider.h"
#include "game/scripting/FunStat.h"

namespace game {

/// A trigger volume that raises the fun meter while it is armed; with
/// autoDeactivate it disarms itself, so it counts once until a LevelerActivator re-arms it.
class FunLeveler : public engine::Behaviour {
    ENGINE_TYPE(FunLeveler)
public:
    std::shared_ptr<FunStat> stat;  ///< The meter raised on entry.
    bool autoDeactivate = false;    ///< Disarm after counting.
    float levelAmount = 1;          ///< Increase per pass, meter levels. [>= 0]

    /// Armed: the next entry counts. Starts disarmed.
    bool IsActive() const { return IsActive_; }
    /// Arms or disarms the leveler.
    void SetActive(bool val) { IsActive_ = val; }

    void OnTriggerEnter(engine::Collider& other) override;

private:
    bool IsActive_ = false;
};

}  // namespace game
