/*
 * Opens and closes one door on behalf of two volumes and ties both actions to the same collider.
 * Open copies the opening volume's lastTrigger into opener, and Close compares that with its own
 * volume's lastTrigger. Both reach the door through Door, which logs an unset reference and
 * returns null.
 */
#include "game/interaction/DoorTrigger.h"

#include "engine/core/Fields.h"

namespace game {

ENGINE_MESSAGES(DoorTrigger) { m.Op("Open", &DoorTrigger::Open).Op("Close", &DoorTrigger::Close); }

DoorBehavior* DoorTrigger::Door(const char* during) const {
    DoorBehavior* d = door.Get();
    if (!d) engine::Log::Error("DoorTrigger on '" + name() + "': no door is set (" + during + ")");
    return d;
}

void DoorTrigger::Open(OnTriggerEvent* openerVolume) {
    if (!openerVolume) {
        engine::Log::Error("DoorTrigger on '" + name() + "': Open was given no OnTriggerEvent volume");
        return;
    }
    // Stored before the door is looked up, so the entrant is remembered even when no door is set.
    opener = openerVolume->lastTrigger;
    if (DoorBehavior* d = Door("opening")) d->Open();
}

void DoorTrigger::Close(OnTriggerEvent* closer) {
    if (!closer) {
        engine::Log::Error("DoorTrigger on '" + name() + "': Close was given no OnTriggerEvent volume");
        return;
    }
    // Compared as live objects: a gone collider reads as empty on both sides.
    if (closer->lastTrigger.Get() == opener.Get()) {
        if (DoorBehavior* d = Door("closing")) d->Close();
    }
    // Cleared on a mismatch too: if A opened and B enters the closing volume, the door stays open
    // and A's later arrival no longer matches.
    opener = nullptr;
}

DoorTrigger::~DoorTrigger() = default;

ENGINE_FIELDS(DoorTrigger) {
    f.Field("door", &T::door);
    f.Field("opener", &T::opener);
}

}  // namespace game
