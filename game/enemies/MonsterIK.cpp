#include "game/enemies/MonsterIK.h"

#include "engine/core/Fields.h"
#include "game/flow/LevelManager.h"
#include "game/player/PlayerMovement.h"

namespace game {

engine::Routine FindLookTarget(engine::Behaviour& who, engine::Ref<engine::Transform>& lookObj) {
    // The level's player exists only once the level has loaded. A manager that has not started yet is
    // still waited for; a scene played without any manager looks at once (and none is made on demand,
    // since a stray manager would outlive the scene).
    co_await engine::WaitUntil([] {
        LevelManager* manager = LevelManager::Instance();
        if (!manager) manager = engine::FindObjectOfType<LevelManager>();
        return !manager || manager->fullyLoaded();
    });
    if (PlayerMovement* player = engine::FindObjectOfType<PlayerMovement>()) {
        lookObj = &player->transform();
    } else {
        engine::Log::Warning(std::string(who.TypeName()) + " on '" + who.name() +
                             "': no PlayerMovement in the loaded scenes; the head turns to nothing");
    }
}

void MonsterIK::Awake() {
    animator = GetComponent<engine::Animator>();
    if (!animator)
        engine::Log::Warning("MonsterIK on '" + name() +
                             "': no Animator on its object; the head turn and spine bend do nothing");
}

void MonsterIK::Start() { StartRoutine(FindLookTarget(*this, lookObj)); }

void MonsterIK::Update() {
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(transform().position(), engine::kVectorUp, hit, monsterHeight, ceilingMask)) {
        ceilingDist = hit.distance;
        isLowCeiling = true;
    } else {
        isLowCeiling = false;  // ceilingDist keeps the last hit
    }
}

void MonsterIK::OnAnimatorIK(int /*layer*/) {
    engine::Animator* anim = animator.Get();
    if (!anim) return;
    if (!ikActive) {
        anim->SetLookAtWeight(0);
        return;
    }
    if (engine::Transform* target = lookObj.Get()) {
        anim->SetLookAtWeight(lookWeight);
        anim->SetLookAtPosition(target->position());
    }

    engine::Transform* spine = anim->GetBoneTransform(engine::HumanBodyBones::Spine).Get();
    if (!spine) {
        noSpine_.Say(*this, "the animator has no Spine bone mapped; the spine does not bend");
        return;
    }
    const engine::Vector3 own = spine->localEulerAngles();  // the animation's pose: the pass starts from it
    const float target =
        isLowCeiling ? crouchAngle * engine::Clamp01(monsterHeight > 0 ? ceilingDist / monsterHeight : 1.0f) : own.x;
    // Angles wrap: an own pose of 355 is 5 degrees back, not a near full turn forward.
    xRot = engine::MoveTowardsAngle(xRot, target, crouchSpeed * engine::Time::deltaTime());
    anim->SetBoneLocalRotation(engine::HumanBodyBones::Spine, engine::Euler(xRot, own.y, own.z));
}

ENGINE_FIELDS(MonsterIK) {
    f.Field("ikActive", &T::ikActive);
    f.Field("lookWeight", &T::lookWeight).Range(0, 1);
    f.Field("monsterHeight", &T::monsterHeight).Unit("units").Min(0);
    f.Field("ceilingMask", &T::ceilingMask);
    f.Field("crouchSpeed", &T::crouchSpeed).Unit("degrees/s").Min(0);
    f.Field("crouchAngle", &T::crouchAngle).Unit("degrees");
    f.Field("animator", &T::animator);
    f.Field("lookObj", &T::lookObj);
    f.Field("isLowCeiling", &T::isLowCeiling);
    f.Field("ceilingDist", &T::ceilingDist).Unit("units");
    f.Field("xRot", &T::xRot).Unit("degrees");
}

}  // namespace game
