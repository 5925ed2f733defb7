#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"

namespace engine {

/// A group of particles emitted at once, at a time within each cycle of the system.
struct ParticleBurst {
    float time = 0;                ///< Seconds into the system's cycle of the first emission. [>= 0]
    int count = 30;                ///< Particles per emission. [>= 0]
    int cycles = 1;                ///< Emissions in all; 0 repeats for as long as the cycle lasts. [>= 0]
    float repeatInterval = 0.01f;  ///< Seconds between emissions. [>= 0.0001]
};

/// One live particle, in world space.
struct Particle {
    Vector3 position{0};
    Vector3 velocity{0};
    float remainingLifetime = 0;  ///< Seconds left.
    float startLifetime = 0;      ///< Seconds it was born with.
    float size = 1;
    Color color = Color::white();
};

/// A simple emitter: particles born at the object's position and thrown along
/// its +Z within a cone, living for startLifetime seconds of game time, from a
/// steady rate and from timed bursts. Simulated each frame in Update.
class ParticleSystem : public Behaviour {
    ENGINE_TYPE(ParticleSystem)
public:
    // Main settings.
    float duration = 5;       ///< Seconds of one cycle. [> 0]
    bool looping = true;      ///< Cycles repeat until Stop; otherwise emission ends after one.
    bool playOnAwake = true;  ///< Starts playing whenever it is enabled (a disable stops and clears it).
    float startLifetime = 5;  ///< Seconds a particle lives. [> 0]
    float startSpeed = 5;     ///< Units per second along the emission direction. [>= 0]
    float startSize = 1;      ///< Units. [>= 0]
    Color startColor = Color::white();
    float gravityModifier = 0;     ///< Multiple of 9.81 units per second squared, downward.
    int maxParticles = 1000;       ///< Live particles at most; emission beyond is dropped. [>= 0]
    float coneAngle = 25;          ///< Half-angle of the emission cone, degrees. [0, 90]
    std::uint32_t randomSeed = 0;  ///< Seed of the system's own generator (it leaves the game's Random untouched).

    // Emission.
    float rateOverTime = 10;  ///< Particles per second while emitting. [>= 0]
    std::vector<ParticleBurst> bursts;

    /// Starts emitting (from the start of a cycle unless merely resumed while playing).
    void Play();
    /// Stops emitting; live particles live out their lives unless clear.
    void Stop(bool clear = false);
    /// Removes every live particle.
    void Clear();
    /// Emits count particles now, playing or not.
    void Emit(int count);

    /// Playing: emitting, or a finished non-looping cycle whose particles still live.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    /// Not playing and no particles left.
    bool isStopped() const { return !playing_ && particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    /// Seconds into the current cycle.
    float time() const { return time_; }
    const std::vector<Particle>& particles() const { return particles_; }

    /// Advances the system by dt seconds (Update calls it with the frame's game time).
    void Simulate(float dt);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Spawn(int count);
    int BurstCountIn(float from, float to) const;

    std::vector<Particle> particles_;
    std::mt19937 rng_;
    bool playing_ = false;
    bool emitting_ = false;
    float time_ = 0;
    float rateAccumulator_ = 0;
};

}  // namespace engine
