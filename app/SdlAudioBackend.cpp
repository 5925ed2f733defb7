#include "app/SdlAudioBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace app {

namespace {
constexpr double kMaxRateAdjust = 0.02;  // at most 2% more or fewer frames than the real time says
}  // namespace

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
    // Room for the settings' buffers, and for a quarter of a second: slow frames need a longer queue.
    const std::size_t buffers = static_cast<std::size_t>(std::max(2, config.numBuffers));
    ring_ = std::make_unique<engine::AudioRingBuffer>(
        std::max(buffers * static_cast<std::size_t>(deviceBuffer_), static_cast<std::size_t>(sampleRate_ / 4)));
    // Start with two device buffers of silence queued: the game's frames arrive
    // in bursts, the device asks at its own steady pace.
    targetQueue_ = 2.0 * deviceBuffer_;
    std::vector<float> silence(2 * static_cast<std::size_t>(targetQueue_), 0.0f);
    ring_->Write(silence);
    underruns_ = 0;
    underrunsSeen_ = 0;
    dropped_ = 0;
    frameDebt_ = 0;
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
    // The queue must outlast the longest wait for the next frame: two device buffers, or two and a
    // half frames' worth when frames come slower than that (rising at once, falling back slowly).
    const double blockFrames = block.seconds * sampleRate_;
    const double floor = 2.0 * deviceBuffer_;
    const double ceiling = static_cast<double>(ring_->capacityFrames()) - blockFrames;
    targetQueue_ = std::clamp(std::max(2.5 * blockFrames, targetQueue_ * 0.998), floor, std::max(floor, ceiling));

    double queued = static_cast<double>(ring_->framesQueued());
    if (const std::uint64_t u = underruns(); u != underrunsSeen_) {
        // The device ran dry: start again from a full queue of silence rather than stutter at its edge.
        underrunsSeen_ = u;
        if (queued < targetQueue_) {
            silence_.assign(2 * static_cast<std::size_t>(targetQueue_ - queued), 0.0f);
            queued += static_cast<double>(ring_->Write(silence_));
        }
    }
    // The device's clock and the game's never agree exactly (SDL's dummy driver is 1% fast, real
    // cards drift by less). Mixing a little more while the queue runs low, a little less while it
    // runs high, keeps it near its target without an audible change of pitch.
    const double error = std::clamp((targetQueue_ - queued) / targetQueue_, -1.0, 1.0);
    frameDebt_ += blockFrames * (1.0 + kMaxRateAdjust * error);
    const auto frames = static_cast<std::size_t>(frameDebt_);
    if (frames == 0) return;
    frameDebt_ -= static_cast<double>(frames);
    mix_.assign(frames * 2, 0.0f);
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
