#include "app/SdlAudioBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace app {

SdlAudioBackend::~SdlAudioBackend() { Close(); }

bool SdlAudioBackend::Open(const engine::AudioConfiguration& config) {
    Close();
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            engine::Log::Error(std::string("SdlAudioBackend: no audio: ") + SDL_GetError());
            return false;
        }
        ownsSubsystem_ = true;
    }
    SDL_AudioSpec want{};
    want.freq = config.sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(std::clamp(config.dspBufferSize, 16, 16384));
    want.callback = &SdlAudioBackend::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // SDL converts any rate or format the device prefers; the callback always sees float stereo.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (device_ == 0) {
        engine::Log::Error(std::string("SdlAudioBackend: cannot open the audio device: ") + SDL_GetError());
        Close();
        return false;
    }
    sampleRate_ = want.freq;
    deviceBuffer_ = have.samples;
    const std::size_t buffers = static_cast<std::size_t>(std::max(2, config.numBuffers));
    ring_ = std::make_unique<engine::AudioRingBuffer>(buffers * static_cast<std::size_t>(deviceBuffer_));
    // Start with two device buffers of silence queued: the game's frames arrive
    // in bursts, the device asks at its own steady pace.
    std::vector<float> silence(2 * 2 * static_cast<std::size_t>(deviceBuffer_), 0.0f);
    ring_->Write(silence);
    underruns_ = 0;
    dropped_ = 0;
    secondsRendered_ = 0;
    framesMixed_ = 0;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudioBackend::Callback(void* self, Uint8* stream, int bytes) {
    auto& backend = *static_cast<SdlAudioBackend*>(self);
    std::span<float> out(reinterpret_cast<float*>(stream), static_cast<std::size_t>(bytes) / sizeof(float));
    const std::size_t frames = backend.ring_->Read(out);
    if (frames < out.size() / 2) backend.underruns_.fetch_add(1, std::memory_order_relaxed);
}

void SdlAudioBackend::Render(const engine::AudioBlock& block) {
    if (!device_ || !(block.seconds > 0)) return;
    secondsRendered_ += block.seconds;
    const auto due = static_cast<std::uint64_t>(std::llround(secondsRendered_ * sampleRate_));
    if (due <= framesMixed_) return;
    const std::uint64_t frames = due - framesMixed_;
    framesMixed_ = due;
    mix_.assign(static_cast<std::size_t>(frames) * 2, 0.0f);
    engine::MixVoices(block.voices, mix_);
    for (float& s : mix_) s = std::clamp(s, -1.0f, 1.0f);
    dropped_ += frames - ring_->Write(mix_);
}

void SdlAudioBackend::Close() {
    if (device_) SDL_CloseAudioDevice(device_);  // waits for a running callback to return
    device_ = 0;
    ring_.reset();
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ownsSubsystem_ = false;
}

std::string SdlAudioBackend::driver() const {
    const char* name = SDL_GetCurrentAudioDriver();
    return name ? name : "none";
}

}  // namespace app
