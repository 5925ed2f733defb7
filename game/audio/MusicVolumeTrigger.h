#pragma once

#include <memory>

#include "game/audio/MusicSoundHandler.h"
#include "game/scripting/IterationTrigger.h"

namespace game {

/// A volume that fades the music to a set volume whenever it is entered on its counter step.
class MusicVolumeTrigger : public IterationTrigger {
    ENGINE_TYPE(MusicVolumeTrigger)
public:
    /// The music state to change.
    std::shared_ptr<MusicSoundHandler> musicHandler;
    /// The music volume an entry fades to. [0, 1]
    float triggerVolume = 0;
    /// Length of the fade, seconds. [>= 0]
    float triggerRolloff = 0;

    void Activate(engine::Collider& other) override;
    /// Fades the music to volume over triggerRolloff (also for editor-wired events).
    void SetVolume(float volume);
};

}  // namespace game
