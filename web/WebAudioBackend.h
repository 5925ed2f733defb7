#pragma once
// The engine's mixed sound into the page's Web Audio context, one block a frame.

#include <cstdint>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace web {

class WebAudioBackend final : public engine::AudioBackend {
public:
    std::string_view Name() const override { return "WebAudioBackend"; }
    bool Open(const engine::AudioConfiguration& config) override;
    void Render(const engine::AudioBlock& block) override;

private:
    int sampleRate_ = 44100;
    double secondsRendered_ = 0;
    std::uint64_t framesRendered_ = 0;
    std::vector<float> mix_;
};

}  // namespace web
