/*
 * Turns a number into a run of one action list: InvokeEvents is registered under its name, checks
 * the index and invokes that list.
 */
#include "game/scripting/AnimEventsHandler.h"

#include <string>

#include "engine/core/Fields.h"

namespace game {

ENGINE_MESSAGES(AnimEventsHandler) { m.Op("InvokeEvents", &AnimEventsHandler::InvokeEvents); }

void AnimEventsHandler::InvokeEvents(int index) {
    // The sign is tested first, since a negative index cast to size_t becomes a huge number.
    if (index < 0 || static_cast<std::size_t>(index) >= animEvents.size()) {
        engine::Log::Error("Bad animation event index! (" + std::to_string(index) + ").");
        return;
    }
    // Copied: an action may change the lists while this one runs.
    const engine::ActionList actions = animEvents[static_cast<std::size_t>(index)];
    actions.Invoke();
}

AnimEventsHandler::~AnimEventsHandler() = default;

ENGINE_FIELDS(AnimEventsHandler) { f.Field("animEvents", &T::animEvents); }

}  // namespace game
