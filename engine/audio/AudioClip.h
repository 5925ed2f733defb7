#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/SharedAsset.h"

namespace engine {

/// A sound: its length, sample rate and channel count, and optionally its
/// samples (interleaved floats in [-1, 1]). A clip without samples stands for
/// an asset whose audio this build does not carry: it plays, times and ends
/// like any other, and mixes as silence.
class AudioClip final : public SharedAsset {
public:
    /// A clip of lengthSamples frames filled with silence, to be filled by
    /// SetData (generated sounds). Sizes below 1 are raised to 1.
    static std::shared_ptr<AudioClip> Create(std::string name, int lengthSamples, int channels, int frequency);
    /// A clip that has a length but no samples.
    static std::shared_ptr<AudioClip> CreateWithoutSamples(std::string name, float lengthSeconds, int frequency = 44100,
                                                           int channels = 1);
    /// A mono sine tone. amplitude [0, 1].
    static std::shared_ptr<AudioClip> Tone(std::string name, float hertz, float lengthSeconds, float amplitude = 0.5f,
                                           int frequency = 44100);
    /// Mono white noise from its own generator (the game's random sequence is left alone).
    static std::shared_ptr<AudioClip> Noise(std::string name, float lengthSeconds, float amplitude = 0.5f,
                                            std::uint32_t seed = 1, int frequency = 44100);

    /// Seconds.
    float length() const { return length_; }
    /// Sample rate, frames per second.
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    /// Length in frames (one sample per channel).
    int lengthSamples() const { return lengthSamples_; }
    bool hasSamples() const { return !data_.empty(); }
    /// Interleaved samples; empty for a clip without samples.
    const std::vector<float>& sampleData() const { return data_; }

    /// Copies interleaved samples in, starting at a frame; what does not fit is
    /// dropped. Returns false (nothing written) for a clip without samples.
    bool SetData(std::span<const float> samples, int offsetSamples = 0);
    /// Copies interleaved samples out from a frame; returns how many were copied.
    int GetData(std::span<float> samples, int offsetSamples = 0) const;

    /// The sample of a channel at a position in seconds, linearly interpolated
    /// between frames; past the end it is 0, or wraps when looping. Channels
    /// beyond the clip's read its last channel.
    float SampleAt(double seconds, int channel, bool loop) const;

private:
    AudioClip() = default;
    std::vector<float> data_;
    float length_ = 0;
    int frequency_ = 44100;
    int channels_ = 1;
    int lengthSamples_ = 0;
};

}  // namespace engine
