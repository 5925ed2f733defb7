/*
 * Emits particles, moves them under gravity and removes them when their time is up. OnEnable may
 * call Play, which starts a cycle; Update then feeds frame time to Simulate, which ages the live
 * particles before it emits new ones. The steady rate, the bursts and Emit all end in Spawn, the
 * one place that enforces maxParticles. time_ is the position in the current cycle and
 * rateAccumulator_ the fraction of a particle still owed.
 */
#include "engine/rendering/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {

void ParticleSystem::Awake() { rng_.seed(randomSeed); }

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() { Stop(true); }

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

void ParticleSystem::Play() {
    // A call while already emitting keeps the cycle position and fires no bursts; after Stop or a
    // finished cycle everything starts over.
    if (!emitting_) {
        time_ = 0;
        rateAccumulator_ = 0;
        // Bursts at time 0 go off at once, as the cycle begins.
        Spawn(BurstCountIn(-1.0f, 0.0f));
    }
    playing_ = true;
    emitting_ = true;
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    emitting_ = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) { Spawn(count); }

int ParticleSystem::BurstCountIn(float from, float to) const {
    // Emissions due in (from, to] of the cycle, and only within the cycle.
    int total = 0;
    for (const auto& b : bursts) {
        if (b.count <= 0) continue;
        // The lower limit keeps the division below finite and makes the emission times advance
        // even when the interval was set to zero.
        const float interval = std::max(b.repeatInterval, 1e-4f);
        const int cycles = b.cycles > 0 ? b.cycles : std::numeric_limits<int>::max();
        // First emission index k with b.time + k * interval > from.
        int k = from < b.time ? 0 : static_cast<int>(std::floor((from - b.time) / interval)) + 1;
        // With time 1, interval 0.5 and from 1.5, k starts at floor(1) + 1 = 2, which is due at
        // 2.0; the emission at 1.5 belonged to the previous step.
        for (; k < cycles; ++k) {
            const float at = b.time + static_cast<float>(k) * interval;
            if (at > to || at >= duration) break;
            if (at > from) total += b.count;
        }
    }
    return total;
}

void ParticleSystem::Spawn(int count) {
    // With 990 of 1000 particles alive, a request for 30 yields 10.
    count = std::min(count, maxParticles - particleCount());
    if (count <= 0) return;
    const Transform& t = transform();
    const Vector3 origin = t.position();
    const Quaternion rotation = t.rotation();
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const float cosMax = std::cos(Clamp(coneAngle, 0.0f, 90.0f) * Mathf::Deg2Rad);
    for (int i = 0; i < count; ++i) {
        // Uniform over the cone's cap around +Z.
        const float z = 1.0f - unit(rng_) * (1.0f - cosMax);
        // z lies between cosMax and 1, and r completes it to a unit vector. A coneAngle of 60
        // gives cosMax 0.5; an angle of 0 sends every particle straight along +Z.
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        const float phi = unit(rng_) * 2.0f * Mathf::PI;
        const Vector3 dir = rotation * Vector3(r * std::cos(phi), r * std::sin(phi), z);
        particles_.push_back({origin, dir * startSpeed, startLifetime, startLifetime, startSize, startColor});
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    // Age and move what lives.
    const Vector3 gravity{0, -9.81f * gravityModifier, 0};
    for (auto& p : particles_) {
        p.remainingLifetime -= dt;
        // Velocity changes before position, so a particle at rest with gravityModifier 1 and dt
        // 0.1 gains -0.981 and already falls 0.0981 in the same step.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    // Removing the expired first frees their places under maxParticles for this step's births.
    // Newborn particles are not aged until the next step.
    std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0; });

    if (emitting_) {
        float remaining = dt;
        const float cycle = std::max(duration, 1e-3f);
        // Walk the step cycle by cycle, so bursts go off in every cycle a long step crosses.
        while (remaining > 0 && emitting_) {
            // With duration 5, time_ 4.9 and dt 0.3, the first pass takes about 0.1 and ends the
            // cycle, and the second takes the other 0.2. If duration was lowered below time_, the
            // step is 0 and the cycle ends at once.
            const float step = std::max(0.0f, std::min(remaining, cycle - time_));
            const float from = time_;
            time_ += step;
            remaining -= step;
            Spawn(BurstCountIn(from, time_));
            rateAccumulator_ += rateOverTime * step;
            // Only whole particles are spawned: rate 10 over 0.25 s gives 2.5, so two are born and
            // 0.5 carries over to later steps.
            const int n = static_cast<int>(rateAccumulator_);
            rateAccumulator_ -= static_cast<float>(n);
            Spawn(n);
            if (time_ >= cycle) {
                if (looping) {
                    time_ = 0;
                    // The next pass counts from just after 0, so bursts at time 0 must be fired
                    // here.
                    Spawn(BurstCountIn(-1.0f, 0.0f));
                } else {
                    time_ = cycle;
                    emitting_ = false;
                }
            }
        }
    }
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

ENGINE_FIELDS(ParticleBurst) {
    f.Field("time", &T::time)
        .Unit("s")
        .Min(0)
        .Field("count", &T::count)
        .Min(0)
        .Field("cycles", &T::cycles)
        .Min(0)
        .Field("repeatInterval", &T::repeatInterval)
        .Unit("s")
        .Min(0.0001);
}

ENGINE_FIELDS(ParticleSystem) {
    f.Field("duration", &T::duration).Unit("s").Min(0);
    f.Field("looping", &T::looping);
    f.Field("playOnAwake", &T::playOnAwake);
    f.Field("startLifetime", &T::startLifetime).Unit("s").Min(0);
    f.Field("startSpeed", &T::startSpeed).Unit("units/s").Min(0);
    f.Field("startSize", &T::startSize).Unit("units").Min(0);
    f.Field("startColor", &T::startColor);
    f.Field("gravityModifier", &T::gravityModifier).Unit("units/s");
    f.Field("maxParticles", &T::maxParticles).Min(0);
    f.Field("coneAngle", &T::coneAngle).Unit("degrees").Range(0, 90);
    f.Field("randomSeed", &T::randomSeed);
    f.Field("rateOverTime", &T::rateOverTime).Unit("1/s").Min(0);
    f.Field("bursts", &T::bursts);
}

}  // namespace engine
