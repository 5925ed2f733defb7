/*
 * Draws random numbers, points and rotations from one shared state: the current Runtime's, or a
 * static fallback when there is none. Seeding therefore affects only the state in use at that
 * moment.
 */
#include "engine/core/Random.h"

#include <cmath>

#include "engine/core/Runtime.h"

namespace engine {

float RandomState::Value() {
    // 24 random bits over 2^24 - 1, so both 0 and 1 can come out.
    std::uint64_t bits = engine_() >> 40;
    return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
}

namespace {
RandomState& State() {
    static RandomState fallback;
    Runtime* rt = Runtime::Current();
    return rt ? rt->random() : fallback;
}
}  // namespace

void Random::InitState(std::uint64_t seed) { State().Seed(seed); }

// The ends may be reversed: Range(5, 1) with a draw of 0.25 gives 4.
float Random::Range(float a, float b) { return a + (b - a) * State().Value(); }

int Random::Range(int a, int b) {
    // An empty range returns a without using up a draw; otherwise b is left out, so Range(0, 3)
    // gives 0, 1 or 2.
    if (b <= a) return a;
    std::uniform_int_distribution<int> dist(a, b - 1);
    return dist(State().engine());
}

float Random::value() { return State().Value(); }

Vector3 Random::onUnitSphere() {
    // Equal slices of height have equal area on a sphere, so a uniform z spreads the points
    // evenly.
    float z = Range(-1.0f, 1.0f);
    float phi = Range(0.0f, 2.0f * Mathf::PI);
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

// Volume grows with the cube of the radius, so a draw of 0.125 becomes radius 0.5.
Vector3 Random::insideUnitSphere() { return onUnitSphere() * std::cbrt(value()); }

Vector2 Random::insideUnitCircle() {
    float phi = Range(0.0f, 2.0f * Mathf::PI);
    float r = std::sqrt(value());
    return {r * std::cos(phi), r * std::sin(phi)};
}

Quaternion Random::rotation() { return Euler(Range(0.0f, 360.0f), Range(0.0f, 360.0f), Range(0.0f, 360.0f)); }

}  // namespace engine
