#pragma once

#include <cstdint>

#include "engine/animation/Animator.h"
#include "engine/core/Check.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"

namespace game {

/// On a crawling monster's model: turns the head toward the player and, in
/// every IK pass (head turn or not), lays the body's root flat on the floor
/// found straight below the model.
class CrawlerIK : public engine::Behaviour {
    ENGINE_TYPE(CrawlerIK)
public:
    bool ikActive = true;  ///< The head turns toward the player only while true; the floor alignment always runs.
    float lookWeight = 1;  ///< Strength of the head turn. [0, 1]
    std::int32_t floor = engine::Physics::DefaultRaycastLayers;  ///< Layers the floor probe hits.
    engine::Ref<engine::Transform> root;                         ///< The body's root, aligned with the floor.

    engine::Ref<engine::Animator> animator;  ///< The model's animator, looked up on creation.
    engine::Ref<engine::Transform> lookObj;  ///< The player, found once the level has loaded.

    /// Length of the floor probe below the model, units.
    static constexpr float kFloorProbe = 3;

    void Awake() override;
    void Start() override;
    void OnAnimatorIK(int layer) override;

private:
    engine::LogOnce noRoot_;
};

}  // namespace game
