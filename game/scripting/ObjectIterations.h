#pragma once

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "game/core/Counter.h"
#include "game/core/Iteration.h"

namespace game {

/// Replaces an object by a fresh copy of a template when the level counter
/// reaches a step, once per step. Only the first profile is consulted.
class ObjectIterations : public engine::Behaviour {
    ENGINE_TYPE(ObjectIterations)
public:
    /// Out of line, so adding the component links its file and with it the operations it offers by name.
    ~ObjectIterations() override;

    /// One counter step and the template copied in when it is reached.
    struct Profile {
        engine::Ref<Iteration> iteration;         ///< The step (its iteraton value is read).
        std::shared_ptr<engine::Prefab> gObject;  ///< The template copied under parent.
    };

    std::vector<Profile> allIterations;          ///< Only the first entry is consulted.
    std::shared_ptr<Counter> slideCounter;       ///< The counter compared with the profile's step.
    engine::Ref<engine::Transform> parent;       ///< The copy is made its child, at its world position.
    engine::Ref<engine::SceneObject> activeObj;  ///< Removed by a replacement, if set.
    int lastReplace = 0;                         ///< Counter value of the last replacement (so step 0 never replaces).

    /// Replaces when the counter stands at the first profile's step and has not replaced for it yet.
    void CheckReplace();
};

}  // namespace game
