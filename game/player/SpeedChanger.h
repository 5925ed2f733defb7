#pragma once

#include <memory>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "game/core/ObjectFloat.h"

namespace game {

/// A volume that sets a shared speed when anything enters it; the speed's
/// listeners are told.
class SpeedChanger : public engine::Behaviour {
    ENGINE_TYPE(SpeedChanger)
public:
    /// The shared speed written on entry.
    std::shared_ptr<ObjectFloat> speedObject;
    /// The value written, in the speed's own unit (units/s for the slide cap).
    float newSpeed = 0;

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
