#pragma once

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"

namespace game {

/// A trigger volume that runs an editor-wired list of actions when a collider
/// enters, and by default switches its own object off so it fires once.
class OnTriggerEvent : public engine::Behaviour {
    ENGINE_TYPE(OnTriggerEvent)
public:
    engine::ActionList OnTrigger;  ///< Run on each entry that fires.
    bool Deactivate = true;        ///< Deactivate its own object after firing (fire once).
    /// The last collider that entered; empty before the first entry or once it is gone.
    engine::Ref<engine::Collider> lastTrigger;

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
