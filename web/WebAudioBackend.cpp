#include "web/WebAudioBackend.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

namespace web {

namespace {

// The page queues the block after what it already plays; before the player's first
// touch or click the context is suspended and the page lets the block go.
// clang-format off
EM_JS(void, PagePlaySound, (const float* stereo, int frames, int rate), {
    if (Module.crawlspacePlay)
        Module.crawlspacePlay(HEAPF32.subarray(stereo >> 2, (stereo >> 2) + 2 * frames), frames, rate);
});
// clang-format on

}  // namespace

bool WebAudioBackend::Open(const engine::AudioConfiguration& config) {
    sampleRate_ = config.sampleRate;
    secondsRendered_ = 0;
    framesRendered_ = 0;
    return true;
}

void WebAudioBackend::Render(const engine::AudioBlock& block) {
    if (!(block.seconds > 0)) return;
    // Frames due so far, from the running total, so frame-length rounding never drifts.
    secondsRendered_ += block.seconds;
    const auto due = static_cast<std::uint64_t>(std::llround(secondsRendered_ * sampleRate_));
    if (due <= framesRendered_) return;
    // A long stall (a hidden tab) is not worth seconds of catching up.
    const auto frames = static_cast<std::size_t>(std::min<std::uint64_t>(due - framesRendered_, sampleRate_ / 4));
    framesRendered_ = due;
    mix_.assign(frames * 2, 0.0f);
    engine::MixVoices(block.voices, mix_);
    PagePlaySound(mix_.data(), static_cast<int>(frames), sampleRate_);
}

}  // namespace web
