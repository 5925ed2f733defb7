#pragma once

#include <memory>

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace game {

/// One clip with the ranges its volume and pitch are drawn from each time it plays.
/// A plain record: it lives in the lists and fields of the components that use it.
struct SoundProfile {
    std::shared_ptr<engine::AudioClip> clip;  ///< The sound; none plays nothing.
    float volumeMin = 0.9f;                   ///< Lowest volume. [0, 1]
    float volumeMax = 1;                      ///< Highest volume. [volumeMin, 1]
    float pitchMin = 0.99f;                   ///< Lowest pitch factor. [-3, 3]
    float pitchMax = 1;                       ///< Highest pitch factor. [pitchMin, 3]

    /// Gives the source a random volume and pitch within the ranges and this
    /// clip, then plays it from the start.
    void Play(engine::AudioSource& source) const;
};

}  // namespace game
