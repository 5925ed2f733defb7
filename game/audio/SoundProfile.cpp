/*
 * Sets up a source from one profile and starts it, leaving the profile unchanged.
 */
#include "game/audio/SoundProfile.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Fields.h"
#include "engine/core/Random.h"

namespace game {

void SoundProfile::Play(engine::AudioSource& source) const {
    // Volume is drawn before pitch, so a seeded run repeats exactly.
    source.volume(engine::Random::Range(volumeMin, volumeMax));
    source.pitch(engine::Random::Range(pitchMin, pitchMax));
    source.clip(clip);
    // Play comes last so that the sound starts with the new volume, pitch and clip.
    source.Play();
}

ENGINE_FIELDS(SoundProfile) {
    f.Field("clip", &T::clip);
    f.Field("volumeMin", &T::volumeMin).Range(0, 1);
    // Only the upper bound is fixed here; the lower one is volumeMin, which differs per profile.
    f.Field("volumeMax", &T::volumeMax).Max(1);
    f.Field("pitchMin", &T::pitchMin).Range(-3, 3);
    f.Field("pitchMax", &T::pitchMax).Max(3);
}

}  // namespace game
