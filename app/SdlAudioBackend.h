#pragma once
// Sound out through an SDL2 audio device. The game thread mixes each frame's
// voices (its real seconds' worth of frames, nudged to keep the queue at two
// device buffers, or longer while frames are slow) into a lock-free ring buffer; the device's own thread reads
// the ring in its callback and plays silence, counted as an underrun, when the
// game has fallen behind.

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioRingBuffer.h"

namespace app {

class SdlAudioBackend final : public engine::AudioBackend {
public:
    SdlAudioBackend() = default;
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    std::string_view Name() const override { return "SdlAudioBackend"; }
    /// Opens the default device at the configuration's rate with its buffer
    /// length; the ring holds numBuffers device buffers. False (logged) when
    /// there is no device.
    bool Open(const engine::AudioConfiguration& config) override;
    void Render(const engine::AudioBlock& block) override;
    void Close() override;

    bool isOpen() const { return device_ != 0; }
    /// Device callbacks that found fewer frames queued than they asked for, since Open.
    std::uint64_t underruns() const { return underruns_.load(std::memory_order_relaxed); }
    /// Frames the game mixed but the ring had no room for (the device fell behind).
    std::uint64_t dropped() const { return dropped_; }
    /// The device's buffer, frames, and its rate, as it was opened.
    int deviceBufferFrames() const { return deviceBuffer_; }
    int sampleRate() const { return sampleRate_; }
    /// The SDL audio driver in use ("pulseaudio", "alsa", "dummy", ...).
    std::string driver() const;

private:
    static void Callback(void* self, Uint8* stream, int bytes);

    SDL_AudioDeviceID device_ = 0;
    bool ownsSubsystem_ = false;
    std::unique_ptr<engine::AudioRingBuffer> ring_;
    std::atomic<std::uint64_t> underruns_{0};
    std::uint64_t dropped_ = 0;
    int deviceBuffer_ = 0;
    int sampleRate_ = 44100;
    double targetQueue_ = 1;  ///< Frames the ring should hold: two device buffers, or more while frames are slow.
    std::uint64_t underrunsSeen_ = 0;
    std::vector<float> silence_;
    double frameDebt_ = 0;  ///< Fractions of a frame carried to the next block, so none are lost.
    std::vector<float> mix_;
};

}  // namespace app
