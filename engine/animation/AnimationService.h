#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"

namespace engine {

class Animator;

/// Advances every enabled Animator on an active object once a frame, in the
/// order they woke: state machine, clip events, curves, then the IK pass.
class AnimationService final : public Service {
public:
    explicit AnimationService(Runtime& runtime);
    void OnPhase(FramePhase phase) override;

    /// Animators call this when they wake; a destroyed one drops out by itself.
    void Register(Animator& animator);
    /// Animators registered and still alive.
    std::size_t animatorCount() const;

private:
    std::vector<Ref<Animator>> animators_;
};

}  // namespace engine
