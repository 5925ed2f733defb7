#pragma once

#include "engine/core/Engine.h"
#include "game/core/Timer.h"

namespace game {

/// On one bone: after every frame (over the animation), holds the bone still
/// for a random time, then moves (or jumps) it to a fresh random offset from
/// its rest rotation, again and again until StopJitter.
class BoneJitterBehavior : public engine::Behaviour {
    ENGINE_TYPE(BoneJitterBehavior)
public:
    bool jitterOnStart = false;  ///< Start twitching shortly (0.01 s) after start-up.
    float jitterMin = 0.5f;      ///< Shortest hold between twitches, seconds. [>= 0]
    float jitterMax = 2;         ///< Longest hold between twitches, seconds. [>= jitterMin]
    float rotSpeed = 10;         ///< Blend fractions per second; a twitch takes 1/rotSpeed seconds. [>= 0]
    bool instant = false;        ///< Twitch by jumping instead of blending.
    bool rotX = true;            ///< Whether the local x axis may twitch.
    bool rotY = true;            ///< Whether the local y axis may twitch.
    bool rotZ = true;            ///< Whether the local z axis may twitch.
    float minRot = -10;          ///< Lowest random offset of each axis, degrees.
    float maxRot = 10;           ///< Highest random offset of each axis, degrees.

    Timer jitterTimer;                           ///< The current hold; a new one for every hold.
    bool isJittering = false;                    ///< Between StartJitter and StopJitter.
    float currentI = 0;                          ///< Blend fraction of the current twitch. [0, 1]
    engine::Quaternion IStartRot{1, 0, 0, 0};    ///< Where the current twitch started.
    engine::Quaternion targetRot{1, 0, 0, 0};    ///< Where the current twitch goes.
    engine::Quaternion currentRot{1, 0, 0, 0};   ///< What is applied to the bone.
    engine::Quaternion identityRot{1, 0, 0, 0};  ///< The bone's rest rotation (local).
    engine::Vector3 rotAxes{0};                  ///< Per-axis factors: 1 for an axis that may twitch, else 0.

    /// Takes the bone's current local rotation as its rest and starts holding.
    void StartJitter();
    /// Stops twitching and puts the bone back to its rest rotation.
    void StopJitter();
    /// Begins a new hold of random length from the current rotation.
    void RestartTimer();

    void Start() override;
    void LateUpdate() override;

private:
    engine::Routine StartUp();
    void TakeAxes();
};

}  // namespace game
