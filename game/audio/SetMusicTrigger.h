#pragma once

#include <memory>

#include "game/audio/MusicSoundHandler.h"
#include "game/scripting/IterationTrigger.h"

namespace game {

/// A volume that changes the music the first time it is entered on its counter step.
class SetMusicTrigger : public IterationTrigger {
    ENGINE_TYPE(SetMusicTrigger)
public:
    /// The music to switch to.
    std::shared_ptr<engine::AudioClip> newMusic;
    /// The music volume to fade to. [0, 1]
    float volume = 0;
    /// Length of the fade, seconds. [>= 0]
    float rollDuration = 0;
    /// The music state to change.
    std::shared_ptr<MusicSoundHandler> musicHandler;
    /// Set by the first entry that changed the music; later entries do nothing.
    bool triggered = false;

    void Activate(engine::Collider& other) override;
};

}  // namespace game
