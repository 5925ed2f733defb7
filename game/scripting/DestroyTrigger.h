#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"

namespace game {

/// A trigger volume that destroys a list of scene objects when a collider enters.
class DestroyTrigger : public engine::Behaviour {
    ENGINE_TYPE(DestroyTrigger)
public:
    /// Destroyed in list order; entries already gone are skipped.
    std::vector<engine::Ref<engine::SceneObject>> toDestroy;

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
