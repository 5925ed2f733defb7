#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Check.h"
#include "engine/core/Ref.h"
#include "game/player/PlayerMovement.h"

namespace game {

/// The player's slide sound: while sliding, its pitch follows the slide speed
/// over a speed range and its volume the share of the top slide speed; after
/// the slide it fades out and stops.
class SlideSoundHandler : public engine::Behaviour {
    ENGINE_TYPE(SlideSoundHandler)
public:
    engine::Ref<PlayerMovement> pMovement;           ///< The player whose slide is heard.
    engine::Ref<engine::AudioSource> slidingSource;  ///< Plays the slide sound (looping, as set up in the scene).
    float volumeRolloff = 1;  ///< Fade-out speed after the slide, volume units per second. [>= 0]
    float minPitch = 0.8f;    ///< Pitch at lowSpeed and below. [-3, 3]
    float maxPitch = 1.2f;    ///< Pitch at topSpeed and above. [-3, 3]
    float lowSpeed = 0;       ///< Slide speed mapped to minPitch, units/s. [>= 0]
    float topSpeed = 10;      ///< Slide speed mapped to maxPitch, units/s. [>= lowSpeed]
    /// The source's volume before the first frame: the loudness at the top slide speed. [0, 1]
    float defVolume = 1;

    void Start() override;
    void Update() override;

private:
    bool Ready();
    engine::LogOnce missing_;
};

}  // namespace game
