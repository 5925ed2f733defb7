/*
 * Keeps the fog and ambient light settings in one shared Values object behind static getters and
 * setters, and turns a distance into a fog amount. Setters store what they are given without range
 * checks, so FogFactor works with the values as they stand.
 */
#include "engine/rendering/RenderSettings.h"

#include <cmath>

#include "engine/core/Static.h"

namespace engine {

namespace {
struct Values {
    bool fog = false;
    FogMode fogMode = FogMode::Linear;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogStart = 0;
    float fogEnd = 300;
    float fogDensity = 0.01f;
    Color ambient{0.2f, 0.2f, 0.2f, 1};
};
// The holder is created on the first call, so its setup does not depend on the initialization
// order of other source files.
StaticObject<Values>& State() {
    static StaticObject<Values> values;
    return values;
}
}  // namespace

bool RenderSettings::fog() { return State()->fog; }
void RenderSettings::fog(bool v) { State()->fog = v; }
FogMode RenderSettings::fogMode() { return State()->fogMode; }
void RenderSettings::fogMode(FogMode v) { State()->fogMode = v; }
Color RenderSettings::fogColor() { return State()->fogColor; }
void RenderSettings::fogColor(const Color& v) { State()->fogColor = v; }
float RenderSettings::fogStartDistance() { return State()->fogStart; }
void RenderSettings::fogStartDistance(float v) { State()->fogStart = v; }
float RenderSettings::fogEndDistance() { return State()->fogEnd; }
void RenderSettings::fogEndDistance(float v) { State()->fogEnd = v; }
float RenderSettings::fogDensity() { return State()->fogDensity; }
void RenderSettings::fogDensity(float v) { State()->fogDensity = v; }
Color RenderSettings::ambientLight() { return State()->ambient; }
void RenderSettings::ambientLight(const Color& v) { State()->ambient = v; }

// Returns 0 for no fog, rising with distance. With the default range of 0 to 300, linear fog at
// distance 150 gives 0.5.
float RenderSettings::FogFactor(float distance) {
    const Values& s = *State();
    if (!s.fog) return 0.0f;
    switch (s.fogMode) {
        case FogMode::Linear: return InverseLerp(s.fogStart, s.fogEnd, distance);
        case FogMode::Exponential: return 1.0f - std::exp(-s.fogDensity * distance);
        case FogMode::ExponentialSquared: {
            // With density 0.01, distance 100 gives d = 1 and about 0.63 in both exponential
            // modes; at distance 50 this mode gives about 0.22 against 0.39, so nearby objects
            // stay clearer.
            const float d = s.fogDensity * distance;
            return 1.0f - std::exp(-d * d);
        }
    }
    return 0.0f;
}

}  // namespace engine
