#pragma once

#include <cstddef>

#include "engine/audio/AudioBackend.h"

namespace engine {

/// Hears nothing; keeps count of what it was given (tests and quiet runs).
class NullAudioBackend final : public AudioBackend {
public:
    std::string_view Name() const override { return "NullAudioBackend"; }
    void Render(const AudioBlock& block) override {
        ++blocks;
        seconds += block.seconds;
        lastVoiceCount = block.voices.size();
    }

    std::size_t blocks = 0;          ///< Blocks rendered.
    double seconds = 0;              ///< Seconds of output rendered.
    std::size_t lastVoiceCount = 0;  ///< Voices in the last block.
};

}  // namespace engine
