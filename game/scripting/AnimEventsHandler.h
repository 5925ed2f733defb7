#pragma once

#include <vector>

#include "engine/core/Engine.h"

namespace game {

/// Lets animation events run numbered editor-wired action lists: an event
/// calls InvokeEvents with the list's index.
class AnimEventsHandler : public engine::Behaviour {
    ENGINE_TYPE(AnimEventsHandler)
public:
    /// Out of line, so adding the component links its file and with it the operations it offers by name.
    ~AnimEventsHandler() override;

    std::vector<engine::ActionList> animEvents;  ///< The lists, by index; an empty one does nothing.

    /// Runs animEvents[index]; an index out of range is a logged error and runs nothing.
    void InvokeEvents(int index);
};

}  // namespace game
