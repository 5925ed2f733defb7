#pragma once

#include "engine/core/Engine.h"
#include "game/scripting/IterationTrigger.h"

namespace game {

/// A trigger volume that switches the day-night manager of whoever enters
/// (on the entering object, else among its children) to day, night or custom values.
class DayNightTrigger : public IterationTrigger {
    ENGINE_TYPE(DayNightTrigger)
public:
    enum class Cycle { Day = 0, Night = 1, Custom = 2 };

    Cycle toChange = Cycle::Day;                   ///< What an entry switches to.
    engine::Color custColor{0.5f, 0.5f, 0.5f, 1};  ///< Custom fog colour.
    float custLighting = 1;                        ///< Custom sun intensity. [>= 0]
    bool setFogDist = false;                       ///< Whether a custom change also moves the fog distance.
    float fogDist = 100;                           ///< The fog's far distance for a custom change, units. [> 0]

    void Activate(engine::Collider& other) override;
};

}  // namespace game
