#include "game/audio/SoundProfile.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"

namespace game {

void SoundProfile::Play(engine::AudioSource& source) const {
    // Volume is drawn before pitch, so a seeded run repeats exactly.
    source.volume(engine::Random::Range(volumeMin, volumeMax));
    source.pitch(engine::Random::Range(pitchMin, pitchMax));
    source.clip(clip);
    source.Play();
}

}  // namespace game
