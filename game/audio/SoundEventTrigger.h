#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "game/audio/SoundEvent.h"

namespace game {

/// A volume that switches sound events on or off on every entry, so a pair of
/// them can start and stop an event again and again.
class SoundEventTrigger : public engine::Behaviour {
    ENGINE_TYPE(SoundEventTrigger)
public:
    /// The value every listed event's active gets.
    bool setActiveValue = false;
    /// The events to switch, in order; a destroyed one is skipped.
    std::vector<engine::Ref<SoundEvent>> soundEvents;

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
