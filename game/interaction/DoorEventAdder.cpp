#include "game/interaction/DoorEventAdder.h"

#include "engine/core/Fields.h"

namespace game {

ENGINE_MESSAGES(DoorEventAdder) { m.Op("Add", &DoorEventAdder::Add).Op("CallEvents", &DoorEventAdder::CallEvents); }

void DoorEventAdder::Add() {
    DoorBehavior* d = door.Get();
    if (!d) {
        engine::Log::Error("DoorEventAdder on '" + name() + "': no door is set, so nothing is added");
        return;
    }
    // By name on this component: the entry is skipped once the adder is gone.
    d->OnOpen.Add(*this, "CallEvents");
}

void DoorEventAdder::CallEvents() { addedEvents.Invoke(); }

DoorEventAdder::~DoorEventAdder() = default;

ENGINE_FIELDS(DoorEventAdder) {
    f.Field("door", &T::door);
    f.Field("addedEvents", &T::addedEvents);
}

}  // namespace game
