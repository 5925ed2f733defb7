/*
 * Awake finds the animator and Start launches the search for the player, which is to fill lookObj.
 * Each OnAnimatorIK pass then handles the head turn first and the floor alignment second. Without
 * an animator the pass returns before either.
 */
#include "game/enemies/CrawlerIK.h"

#include "engine/core/Fields.h"
#include "game/enemies/MonsterIK.h"

namespace game {

void CrawlerIK::Awake() {
    animator = GetComponent<engine::Animator>();
    if (!animator)
        engine::Log::Warning("CrawlerIK on '" + name() +
                             "': no Animator on its object; the head turn and floor alignment do nothing");
}

void CrawlerIK::Start() { StartRoutine(FindLookTarget(*this, lookObj)); }

void CrawlerIK::OnAnimatorIK(int /*layer*/) {
    engine::Animator* anim = animator.Get();
    if (!anim) return;
    // When ikActive is set but there is no target yet, neither branch runs and the look settings
    // are left alone.
    if (!ikActive) {
        anim->SetLookAtWeight(0);
    } else if (engine::Transform* target = lookObj.Get()) {
        anim->SetLookAtWeight(lookWeight);
        anim->SetLookAtPosition(target->position());
    }

    engine::RaycastHit hit;
    // A miss leaves root's rotation as it is.
    if (!engine::Physics::Raycast(transform().position(), -engine::kVectorUp, hit, kFloorProbe, floor)) {
        engine::Log::Info("missed");
        return;
    }
    engine::Transform* body = root.Get();
    if (!body) {
        noRoot_.Say(*this, "root is not set; the body is not aligned with the floor");
        return;
    }
    // On a level floor n is (0, 1, 0); with right at (1, 0, 0) the cross product gives forward (0,
    // 0, 1), which lies in the floor plane.
    const engine::Vector3 n = hit.normal;
    body->up(n);
    // right() is read after the up setting: when root carries this model, that setting has turned it.
    body->forward(glm::cross(transform().right(), n));
}

ENGINE_FIELDS(CrawlerIK) {
    f.Field("ikActive", &T::ikActive);
    f.Field("lookWeight", &T::lookWeight).Range(0, 1);
    f.Field("floor", &T::floor);
    f.Field("root", &T::root);
    f.Field("animator", &T::animator);
    f.Field("lookObj", &T::lookObj);
}

}  // namespace game
