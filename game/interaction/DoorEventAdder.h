#pragma once

#include "engine/core/Engine.h"
#include "game/interaction/DoorBehavior.h"

namespace game {

/// Lets a scene hang an extra list on a door's finished opening, from the
/// moment Add is called (it is wired in the scene; no code calls it).
class DoorEventAdder : public engine::Behaviour {
    ENGINE_TYPE(DoorEventAdder)
public:
    /// Out of line, so adding the component links its file and with it the operations it offers by name.
    ~DoorEventAdder() override;

    /// The door to extend.
    engine::Ref<DoorBehavior> door;
    /// Run whenever that door has finished opening, once per Add.
    engine::ActionList addedEvents;

    /// Adds CallEvents to the door's OnOpen; each call adds one more.
    void Add();
    /// Runs addedEvents.
    void CallEvents();
};

}  // namespace game
