/*
 * Asks the audio settings for the buffer length and buffer count when the component starts, and
 * writes both as one info line.
 */
#include "game/audio/AudioBufferSizeHandler.h"

#include <string>

#include "engine/audio/AudioSettings.h"
#include "engine/core/Fields.h"

namespace game {

void AudioBufferSizeHandler::Start() {
    int bufferLength = 0;
    int numBuffers = 0;
    engine::AudioSettings::GetDSPBufferSize(bufferLength, numBuffers);
    engine::Log::Info("buffer length + " + std::to_string(bufferLength) +
                      " | number of buffers: " + std::to_string(numBuffers));
}

ENGINE_FIELDS(AudioBufferSizeHandler) {}

}  // namespace game
