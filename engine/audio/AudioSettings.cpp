/*
 * Stores one output configuration and one audio clock for the current runtime. Both setters
 * validate a whole candidate configuration before storing it, so a rejected change leaves nothing
 * half applied. The audio service reads the configuration when it opens a back end and moves the
 * clock on each frame.
 */
#include "engine/audio/AudioSettings.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Static.h"

namespace engine {

namespace {
StaticValue<AudioConfiguration> gConfig{AudioConfiguration{}};
StaticValue<double> gDspTime{0.0};

// Reports only the first field found out of range, checking sample rate, then buffer length, then
// buffer count; both ends of each range are accepted.
bool Validate(const AudioConfiguration& c, std::string_view caller) {
    std::string problem;
    if (c.sampleRate < 8000 || c.sampleRate > 192000)
        problem = "sample rate " + std::to_string(c.sampleRate) + " is outside [8000, 192000]";
    else if (c.dspBufferSize < 16 || c.dspBufferSize > 16384)
        problem = "buffer length " + std::to_string(c.dspBufferSize) + " is outside [16, 16384]";
    else if (c.numBuffers < 1 || c.numBuffers > 32)
        problem = "number of buffers " + std::to_string(c.numBuffers) + " is outside [1, 32]";
    if (problem.empty()) return true;
    Log::Error("AudioSettings." + std::string(caller) + ": " + problem + "; settings left unchanged");
    return false;
}
}  // namespace

int AudioSettings::outputSampleRate() { return gConfig.get().sampleRate; }

void AudioSettings::GetDSPBufferSize(int& bufferLength, int& numBuffers) {
    bufferLength = gConfig.get().dspBufferSize;
    numBuffers = gConfig.get().numBuffers;
}

bool AudioSettings::SetDSPBufferSize(int bufferLength, int numBuffers) {
    // Starting from a copy keeps the sample rate, which this call does not change.
    AudioConfiguration c = gConfig.get();
    c.dspBufferSize = bufferLength;
    c.numBuffers = numBuffers;
    if (!Validate(c, "SetDSPBufferSize")) return false;
    gConfig = c;
    return true;
}

AudioConfiguration AudioSettings::GetConfiguration() { return gConfig.get(); }

bool AudioSettings::Reset(const AudioConfiguration& config) {
    if (!Validate(config, "Reset")) return false;
    gConfig = config;
    return true;
}

double AudioSettings::dspTime() { return gDspTime.get(); }

// Adds to the stored value in place; the service passes the unscaled frame time.
void AudioSettings::AdvanceDspTime(double seconds) { gDspTime.get() += seconds; }

}  // namespace engine
