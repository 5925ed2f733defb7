#pragma once

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "game/core/Iteration.h"

namespace game {

/// Base of the trigger volumes that act only while the level counter stands at
/// one step. Any collider that enters counts; the scene's physics layers decide
/// which can. It fires on every matching entry: subclasses that should fire
/// once keep their own flag.
class IterationTrigger : public engine::Behaviour {
    ENGINE_TYPE(IterationTrigger)
public:
    /// The counter step this trigger waits for; when empty, the Iteration on its own object.
    engine::Ref<Iteration> iteration;
    /// Act only on the matching step; false acts on every entry, whatever the counter holds.
    bool OnIteration = true;

    /// Takes the Iteration of its own object when none is set. Overrides call this first.
    void Start() override;
    /// Calls Activate when the step matches (or OnIteration is off).
    void OnTriggerEnter(engine::Collider& other) override;
    /// What the trigger does, with the collider that entered.
    virtual void Activate(engine::Collider& other) = 0;

protected:
    /// Whether an entry now should activate; logs why not when the set-up is at fault.
    bool ShouldActivate();

private:
    void FindIteration();
};

}  // namespace game
