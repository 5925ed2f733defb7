/*
 * Makes audio clips and gives access to their samples, stored as interleaved floats. Create()
 * allocates silence, which Tone() and Noise() then fill; CreateWithoutSamples() sets only the
 * format and length, so reads and writes on such a clip find no data. Lengths and offsets count
 * frames, while the spans passed to SetData() and GetData() count single floats.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int lengthSamples, int channels, int frequency) {
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name = std::move(name);
    // At least one frame, channel and hertz, so the division below is defined and the data is
    // never empty.
    clip->lengthSamples_ = std::max(1, lengthSamples);
    clip->channels_ = std::max(1, channels);
    clip->frequency_ = std::max(1, frequency);
    clip->length_ = static_cast<float>(static_cast<double>(clip->lengthSamples_) / clip->frequency_);
    clip->data_.assign(static_cast<std::size_t>(clip->lengthSamples_) * static_cast<std::size_t>(clip->channels_),
                       0.0f);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::CreateWithoutSamples(std::string name, float lengthSeconds, int frequency,
                                                           int channels) {
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name = std::move(name);
    clip->frequency_ = std::max(1, frequency);
    clip->channels_ = std::max(1, channels);
    // A length that is negative, infinite or not a number becomes 0, which also keeps lround()
    // within defined input. For example, 1.5 s at 48000 Hz gives 72000 frames.
    clip->length_ = std::isfinite(lengthSeconds) ? std::max(0.0f, lengthSeconds) : 0.0f;
    clip->lengthSamples_ = static_cast<int>(std::lround(static_cast<double>(clip->length_) * clip->frequency_));
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Tone(std::string name, float hertz, float lengthSeconds, float amplitude,
                                           int frequency) {
    // Clamped here as well as in Create(), because the frame count and the phase step use it
    // directly.
    frequency = std::max(1, frequency);
    const int frames = static_cast<int>(std::lround(std::max(0.0f, lengthSeconds) * static_cast<double>(frequency)));
    auto clip = Create(std::move(name), frames, 1, frequency);
    // Phase advance per frame in radians: 441 Hz at 44100 Hz gives 2π/100, one cycle every 100
    // frames.
    const double step = 2.0 * std::numbers::pi * hertz / frequency;
    for (std::size_t i = 0; i < clip->data_.size(); ++i)
        clip->data_[i] = amplitude * static_cast<float>(std::sin(step * static_cast<double>(i)));
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Noise(std::string name, float lengthSeconds, float amplitude, std::uint32_t seed,
                                            int frequency) {
    frequency = std::max(1, frequency);
    const int frames = static_cast<int>(std::lround(std::max(0.0f, lengthSeconds) * static_cast<double>(frequency)));
    auto clip = Create(std::move(name), frames, 1, frequency);
    // Xorshift never leaves a state of zero, so seed 0 is replaced and sounds the same as seed 1.
    std::uint32_t state = seed ? seed : 1;
    for (float& s : clip->data_) {
        // xorshift32: cheap, deterministic, and independent of the runtime's generator.
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Dividing by 2^31 maps the state onto 0 to 2, and subtracting 1 centres it: a state of
        // 2^31 gives 0.
        s = amplitude * (static_cast<float>(state) / 2147483648.0f - 1.0f);
    }
    return clip;
}

bool AudioClip::SetData(std::span<const float> samples, int offsetSamples) {
    if (data_.empty() || offsetSamples < 0 || offsetSamples >= lengthSamples_) return false;
    const std::size_t start = static_cast<std::size_t>(offsetSamples) * static_cast<std::size_t>(channels_);
    // Samples past the clip's end are dropped and the call still succeeds. The subtraction can't
    // wrap, since the offset was checked to lie inside the clip.
    const std::size_t n = std::min(samples.size(), data_.size() - start);
    std::copy_n(samples.begin(), n, data_.begin() + static_cast<std::ptrdiff_t>(start));
    return true;
}

int AudioClip::GetData(std::span<float> samples, int offsetSamples) const {
    if (data_.empty() || offsetSamples < 0 || offsetSamples >= lengthSamples_) return 0;
    const std::size_t start = static_cast<std::size_t>(offsetSamples) * static_cast<std::size_t>(channels_);
    const std::size_t n = std::min(samples.size(), data_.size() - start);
    std::copy_n(data_.begin() + static_cast<std::ptrdiff_t>(start), n, samples.begin());
    // Counts floats, not frames: two stereo frames left and room for 8 floats returns 4.
    return static_cast<int>(n);
}

float AudioClip::SampleAt(double seconds, int channel, bool loop) const {
    if (data_.empty() || !std::isfinite(seconds)) return 0.0f;
    // An out-of-range channel uses the nearest one, so asking a mono clip for channel 1 reads
    // channel 0.
    const int ch = std::clamp(channel, 0, channels_ - 1);
    double frame = seconds * frequency_;
    const double frames = lengthSamples_;
    if (loop) {
        frame = std::fmod(frame, frames);
        // fmod() keeps the sign, so frame -0.25 of 100 becomes 99.75.
        if (frame < 0) frame += frames;
    } else if (frame < 0 || frame >= frames) {
        return 0.0f;
    }
    const auto i0 = static_cast<std::size_t>(frame);
    const float t = static_cast<float>(frame - static_cast<double>(i0));
    std::size_t i1 = i0 + 1;
    const auto n = static_cast<std::size_t>(lengthSamples_);
    // Past the last frame the neighbour is silence, or the first frame when looping. Halfway
    // beyond a last sample of 0.8, the result is 0.4, or 0.5 if the loop starts at 0.2.
    float next = 0.0f;
    if (i1 < n) next = data_[i1 * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(ch)];
    else if (loop) next = data_[static_cast<std::size_t>(ch)];
    // A tiny negative frame can round up to exactly the frame count when wrapped; min() then keeps
    // the read on the last frame.
    const float here = data_[std::min(i0, n - 1) * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(ch)];
    return here + (next - here) * t;
}

}  // namespace engine
