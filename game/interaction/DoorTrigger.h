#pragma once

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "game/interaction/DoorBehavior.h"
#include "game/scripting/OnTriggerEvent.h"

namespace game {

/// Drives a door from two trigger volumes: the opening volume opens it and
/// remembers who entered; the closing volume closes it only for that same body.
/// Wired from the volumes' OnTrigger lists, each passing its own volume.
class DoorTrigger : public engine::Behaviour {
    ENGINE_TYPE(DoorTrigger)
public:
    /// Out of line, so adding the component links its file and with it the operations it offers by name.
    ~DoorTrigger() override;

    /// The door it drives.
    engine::Ref<DoorBehavior> door;
    /// The collider that last opened the door through this trigger; empty when none.
    engine::Ref<engine::Collider> opener;

    /// Remembers the opening volume's last entrant, then opens the door.
    void Open(OnTriggerEvent* openerVolume);
    /// Closes the door if the closing volume's last entrant is the remembered opener; forgets the opener in any case.
    void Close(OnTriggerEvent* closer);

private:
    DoorBehavior* Door(const char* during) const;
};

}  // namespace game
