#pragma once

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"

namespace game {

/// Starts an animation by its animator trigger and runs an action list with it;
/// Play is meant to be wired into an action list (an OnTrigger, a button).
class OneShotAnimHandler : public engine::Behaviour {
    ENGINE_TYPE(OneShotAnimHandler)
public:
    /// Out of line, so adding the component links its file and with it the operations it offers by name.
    ~OneShotAnimHandler() override;

    engine::Ref<engine::Animator> anim;  ///< The animator whose trigger starts the animation.
    std::string startTriggerParam;       ///< Name of the animator's trigger parameter.
    engine::ActionList onPlay;           ///< Run after the trigger is set.

    /// Sets the trigger on anim, then runs onPlay.
    void Play();
};

}  // namespace game
