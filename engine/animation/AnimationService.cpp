/*
 * Advances the registered animators once per frame in the Animation phase. The list holds Refs, so
 * an animator may die while still listed; the pass skips it and drops the entry afterwards.
 */
#include "engine/animation/AnimationService.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/Dispatch.h"
#include "engine/core/Profile.h"

namespace engine {

AnimationService::AnimationService(Runtime& runtime) : Service(runtime) {
    runtime.Subscribe(FramePhase::Animation, *this);
}

void AnimationService::Register(Animator& animator) {
    Ref<Animator> ref(animator);
    // A repeated registration is ignored, since a second entry would advance the animator twice a
    // frame.
    if (std::find(animators_.begin(), animators_.end(), ref) == animators_.end()) animators_.push_back(ref);
}

std::size_t AnimationService::animatorCount() const {
    return static_cast<std::size_t>(
        std::count_if(animators_.begin(), animators_.end(), [](const Ref<Animator>& a) { return a.IsAlive(); }));
}

void AnimationService::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Animation) return;
    ENGINE_PROFILE_ZONE("animator pass");
    const TimeState& time = runtime().time();
    // Animators that wake during the pass join next frame.
    const std::size_t n = animators_.size();
    bool anyDead = false;
    // Goes by index because Register may grow the vector during the pass, which would invalidate
    // iterators.
    for (std::size_t i = 0; i < n; ++i) {
        Animator* a = animators_[i].Get();
        if (!a) {
            anyDead = true;
            continue;
        }
        if (!a->isActiveAndEnabled()) continue;
        const float dt = a->updateMode == AnimatorUpdateMode::UnscaledTime ? time.unscaledDeltaTime : time.deltaTime;
        Guarded(a, "Animator", [a, dt] { a->Advance(dt); });
    }
    // Erasing waits until the loop is over, so indices do not shift under it.
    if (anyDead) std::erase_if(animators_, [](const Ref<Animator>& a) { return !a.IsAlive(); });
}

}  // namespace engine
