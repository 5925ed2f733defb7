#pragma once

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "game/audio/FootStepProfile.h"
#include "game/core/Timer.h"

namespace game {

/// Footsteps of a walker at a random cadence, pitch and volume, with the
/// sounds of the floor underfoot. Each frame it looks straight down for a
/// FootStepProfile and keeps the last one found; while the walker walks the
/// step timer runs, and a step plays once it has ended and the walker may step.
/// Derived walkers say what walking and stepping mean for them.
class FootSteps : public engine::Behaviour {
    ENGINE_TYPE(FootSteps)
public:
    /// How far below the walker's position floors are searched, units.
    static constexpr float kProfileSearchDistance = 4;

    engine::Ref<engine::AudioSource> source;  ///< Plays the steps as one-shots.
    float minVolume = 0.8f;                   ///< Lowest step volume before the surface factor. [0, 1]
    float maxVolume = 1;                      ///< Highest step volume before the surface factor. [minVolume, 1]
    float minPitch = 0.9f;                    ///< Lowest step pitch factor. [-3, 3]
    float maxPitch = 1.1f;                    ///< Highest step pitch factor. [minPitch, 3]
    float minDelay = 0.4f;                    ///< Shortest time between two steps, seconds. [>= 0]
    float maxDelay = 0.6f;                    ///< Longest time between two steps, seconds. [>= minDelay]
    /// The surface in use: the last profile found underfoot (or set by the scene).
    engine::Ref<FootStepProfile> currProfile;
    /// Layers searched for surface profiles.
    engine::LayerMask profileLayer = engine::Physics::DefaultRaycastLayers;
    /// Time since the last step, against the next step's delay.
    Timer footStepTimer;

    void Start() override;
    void Update() override;
    /// Plays a step now with a fresh pitch and volume, and starts the next delay.
    virtual void PlaySound();
    /// Whether the walker is walking; the step timer only runs while it is.
    virtual bool IsWalking() = 0;
    /// Whether a due step may play now.
    virtual bool canFootstep() = 0;

    /// A step now: for animation events (agents that do not step on their own).
    void Step() { PlaySound(); }

protected:
    /// This walker's set-up faults, each said once until it is mended.
    engine::LogOnce reported_;

private:
    void UpdateProfile();
    void RestartTimer();
};

}  // namespace game
