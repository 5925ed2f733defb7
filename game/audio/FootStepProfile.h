#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {
class AudioClip;
}

namespace game {

/// The footstep sounds of a floor, on its collider. Walkers that find this
/// collider below them take its clips and loudness.
class FootStepProfile : public engine::Behaviour {
    ENGINE_TYPE(FootStepProfile)
public:
    float volumeLevel = 1;  ///< Loudness factor of this surface, times each step's volume. [0, 1]
    /// The step sounds of this surface; one is picked at random per step. [at least one]
    std::vector<std::shared_ptr<engine::AudioClip>> footsteps;

    /// One of footsteps, each with the same chance; nullptr when the list is empty.
    std::shared_ptr<engine::AudioClip> GetSound() const;
};

}  // namespace game
