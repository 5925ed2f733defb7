#pragma once

#include <cstdint>

#include "engine/animation/Animator.h"
#include "engine/core/Check.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"

namespace game {

/// On a standing monster's animated model: turns the head toward the player
/// and bends the spine forward under a low ceiling, in the animator's IK pass.
/// The ceiling is probed straight up from the model every frame; the bend
/// scales with how far up the ceiling is and follows its target at crouchSpeed.
class MonsterIK : public engine::Behaviour {
    ENGINE_TYPE(MonsterIK)
public:
    bool ikActive = true;     ///< The head turn and the spine bend apply only while true.
    float lookWeight = 1;     ///< Strength of the head turn. [0, 1]
    float monsterHeight = 2;  ///< Length of the ceiling probe and the height that scales the bend, units. [> 0]
    std::int32_t ceilingMask = engine::Physics::DefaultRaycastLayers;  ///< Layers the ceiling probe hits.
    float crouchSpeed = 90;  ///< How fast the bend follows its target, degrees per second. [>= 0]
    float crouchAngle = 30;  ///< Spine bend about the spine's local x at the full ceiling distance, degrees.

    engine::Ref<engine::Animator> animator;  ///< The model's animator, looked up on creation.
    engine::Ref<engine::Transform> lookObj;  ///< What the head turns to: the player, found once the level has loaded.
    bool isLowCeiling = false;               ///< Whether the probe hit a ceiling this frame.
    float ceilingDist = 0;                   ///< From the model's origin up to the last ceiling hit, units.
    float xRot = 0;                          ///< The current spine bend, degrees.

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnAnimatorIK(int layer) override;

private:
    engine::Routine FindPlayer();
    engine::LogOnce noSpine_;
};

/// Waits (once per frame) until the level manager, if there is one, has the
/// level loaded; then the transform of the scene's first PlayerMovement.
/// Shared by the head-turning components; `who` names the caller in the log.
engine::Routine FindLookTarget(engine::Behaviour& who, engine::Ref<engine::Transform>& lookObj);

}  // namespace game
