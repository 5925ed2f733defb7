#pragma once

#include <cstdint>
#include <random>

#include "engine/math/Math.h"

namespace engine {

/// The runtime's one seedable generator (Mersenne twister).
class RandomState {
public:
    explicit RandomState(std::uint64_t seed = 0) : engine_(seed) {}
    void Seed(std::uint64_t seed) { engine_.seed(seed); }
    /// Uniform in [0, 1], both ends included.
    float Value();
    std::mt19937_64& engine() { return engine_; }

private:
    std::mt19937_64 engine_;
};

/// Static view of the current runtime's generator.
class Random {
public:
    static void InitState(std::uint64_t seed);
    /// Uniform over [a, b], both ends included.
    static float Range(float a, float b);
    /// Uniform over [a, b), b excluded; a when the range is empty.
    static int Range(int a, int b);
    /// Uniform in [0, 1].
    static float value();
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
    static Vector2 insideUnitCircle();
    static Quaternion rotation();
};

}  // namespace engine
