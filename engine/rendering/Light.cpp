/*
 * Keeps a light's settings within their ranges and works out how strongly it reaches a point.
 * Attenuation starts from intensity, fades it with distance, then narrows it to the cone for
 * spots.
 */
#include "engine/rendering/Light.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"

namespace engine {

namespace {
float NonNegative(float v) { return std::isnan(v) ? 0.0f : std::max(0.0f, v); }
}  // namespace

void Light::intensity(float value) { intensity_ = NonNegative(value); }
void Light::range(float value) { range_ = NonNegative(value); }
// clamp would let NaN through, so NaN is replaced by the default angle first.
void Light::spotAngle(float degrees) { spotAngle_ = std::isnan(degrees) ? 30.0f : std::clamp(degrees, 1.0f, 179.0f); }

float Light::Attenuation(const Vector3& worldPoint) const {
    if (!isActiveAndEnabled()) return 0.0f;
    // A directional light has no falloff: position and range play no part.
    if (type_ == LightType::Directional) return intensity_;
    const Vector3 toPoint = worldPoint - transform().position();
    const float distance = Magnitude(toPoint);
    // This also settles a range of 0, where even the light's own position gets nothing.
    if (distance >= range_) return 0.0f;
    // Smooth falloff reaching zero at the range.
    const float t = distance / std::max(range_, 1e-6f);
    // At half the range t is 0.5, leaving 0.75 * 0.75 = 0.5625 of the intensity.
    float a = intensity_ * (1.0f - t * t) * (1.0f - t * t);
    // At distance 0 there is no direction to compare with the cone.
    if (type_ == LightType::Spot && distance > 0) {
        const float angle = Angle(transform().forward(), toPoint);
        const float half = spotAngle_ * 0.5f;
        if (angle >= half) return 0.0f;
        a *= 1.0f - InverseLerp(half * 0.8f, half, angle);  // soft rim over the outer fifth
    }
    return a;
}

ENGINE_FIELDS(Light) {
    f.Property("type", &T::type, &T::type).Names({"Spot", "Directional", "Point"});
    f.Property("intensity", &T::intensity, &T::intensity).Min(0);
    f.Property("range", &T::range, &T::range).Unit("units").Min(0);
    f.Property("color", &T::color, &T::color);
    f.Property("spotAngle", &T::spotAngle, &T::spotAngle).Unit("degrees").Range(1, 179);
    f.Property("shadows", &T::shadows, &T::shadows).Names({"None", "Hard", "Soft"});
}

}  // namespace engine
