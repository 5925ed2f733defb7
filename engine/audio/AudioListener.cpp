/*
 * Holds the global pause flag and master volume that the audio service reads in its audio phase,
 * and registers a listener with that service when it wakes.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioService.h"
#include "engine/core/Fields.h"
#include "engine/core/Runtime.h"
#include "engine/core/Static.h"

namespace engine {

namespace {
StaticValue<bool> gPause{false};
StaticValue<float> gVolume{1.0f};
}  // namespace

bool AudioListener::pause() { return gPause.get(); }
void AudioListener::pause(bool value) { gPause = value; }
float AudioListener::volume() { return gVolume.get(); }
void AudioListener::volume(float value) {
    // NaN would pass through std::clamp unchanged, so a non-finite value is dropped and the
    // previous volume stays.
    if (std::isfinite(value)) gVolume = std::clamp(value, 0.0f, 1.0f);
}

void AudioListener::Awake() {
    if (Runtime* rt = Runtime::Current()) rt->GetService<AudioService>().Register(*this);
}

ENGINE_FIELDS(AudioListener) {}

}  // namespace engine
