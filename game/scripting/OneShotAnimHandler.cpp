/*
 * Offers Play by name and pairs an animator trigger with a follow-up action list.
 */
#include "game/scripting/OneShotAnimHandler.h"

#include "engine/core/Fields.h"

namespace game {

ENGINE_MESSAGES(OneShotAnimHandler) { m.Op("Play", &OneShotAnimHandler::Play); }

void OneShotAnimHandler::Play() {
    if (engine::Animator* animator = anim.Get()) animator->SetTrigger(startTriggerParam);
    else engine::Log::Error("OneShotAnimHandler on '" + name() + "': anim is not set, so no animation starts");
    // Runs even when anim is missing, and right after the trigger is set, without waiting for the
    // animation to finish.
    onPlay.Invoke();
}

OneShotAnimHandler::~OneShotAnimHandler() = default;

ENGINE_FIELDS(OneShotAnimHandler) {
    f.Field("anim", &T::anim);
    f.Field("startTriggerParam", &T::startTriggerParam);
    f.Field("onPlay", &T::onPlay);
}

}  // namespace game
