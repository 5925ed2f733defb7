#pragma once
// A single-producer, single-consumer ring of interleaved stereo samples: the
// game thread writes what it mixed, the audio device's thread reads it. Lock
// free: each side owns one index and publishes it with release ordering, so
// the device's callback never waits on the game.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class AudioRingBuffer {
public:
    /// Room for capacityFrames stereo frames. [>= 1]
    explicit AudioRingBuffer(std::size_t capacityFrames) : samples_(2 * (capacityFrames + 1)) {}

    std::size_t capacityFrames() const { return samples_.size() / 2 - 1; }
    /// Frames written and not yet read (either side may ask; the answer may be stale at once).
    std::size_t framesQueued() const {
        const std::size_t w = write_.load(std::memory_order_acquire), r = read_.load(std::memory_order_acquire);
        return (w >= r ? w - r : w + samples_.size() - r) / 2;
    }

    /// Producer: appends as many whole frames of stereo as fit; returns the frames written.
    std::size_t Write(std::span<const float> stereo) {
        const std::size_t w = write_.load(std::memory_order_relaxed);
        const std::size_t r = read_.load(std::memory_order_acquire);
        const std::size_t n = samples_.size();
        const std::size_t room = (r > w ? r - w : r + n - w) - 2;  // one frame stays empty: full != empty
        const std::size_t count = std::min(room, stereo.size() & ~std::size_t{1});
        for (std::size_t i = 0; i < count; ++i) samples_[(w + i) % n] = stereo[i];
        write_.store((w + count) % n, std::memory_order_release);
        return count / 2;
    }

    /// Consumer: fills out with queued frames, the rest with silence; returns the frames that were queued.
    std::size_t Read(std::span<float> stereo) {
        const std::size_t r = read_.load(std::memory_order_relaxed);
        const std::size_t w = write_.load(std::memory_order_acquire);
        const std::size_t n = samples_.size();
        const std::size_t queued = w >= r ? w - r : w + n - r;
        const std::size_t count = std::min(queued, stereo.size() & ~std::size_t{1});
        for (std::size_t i = 0; i < count; ++i) stereo[i] = samples_[(r + i) % n];
        for (std::size_t i = count; i < stereo.size(); ++i) stereo[i] = 0.0f;
        read_.store((r + count) % n, std::memory_order_release);
        return count / 2;
    }

private:
    std::vector<float> samples_;
    std::atomic<std::size_t> write_{0};  ///< Next sample the producer writes; only it stores.
    std::atomic<std::size_t> read_{0};   ///< Next sample the consumer reads; only it stores.
};

}  // namespace engine
