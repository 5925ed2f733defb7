#pragma once

#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/core/Check.h"
#include "engine/core/Engine.h"
#include "game/player/PlayerMovement.h"

namespace game {

/// The ambience next to the player: it ducks toward silence while the player
/// slides and eases back to its target volume otherwise.
class AmbientSoundHandler : public engine::Behaviour {
    ENGINE_TYPE(AmbientSoundHandler)
public:
    /// The player, to know whether it slides; when empty the ambience never ducks.
    engine::Ref<PlayerMovement> pMovement;
    /// Plays the ambience.
    engine::Ref<engine::AudioSource> source;
    /// Fade-out speed while sliding, volume units per second. [>= 0]
    float volumeRolloff = 0;
    /// Speed of the return to targetVolume, volume units per second. [>= 0]
    float volumeRollIn = 0;
    /// The source's volume at start-up. [0, 1]
    float defVolume = 0;
    /// The volume the ambience returns to. [0, 1]
    float targetVolume = 0;

    void Start() override;
    void Update() override;
    /// Switches the ambience: new clip and spatial blend [0 flat, 1 positional], played
    /// from the start (also the same clip); the volume then moves to volume at volumeRollIn.
    void SetAmbience(std::shared_ptr<engine::AudioClip> clip, float volume, float spatialBlend);

private:
    /// The source, or nullptr with the fault reported once.
    engine::AudioSource* Source();
    engine::LogOnce missing_;
};

}  // namespace game
