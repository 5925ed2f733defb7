#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

namespace engine {

enum class LightType { Spot, Directional, Point };
enum class LightShadows { None, Hard, Soft };

/// A light source: a sun (directional), a bulb (point) or a flashlight (spot,
/// along the object's +Z). Switched by its enabled flag.
class Light : public Behaviour {
    ENGINE_TYPE(Light)
public:
    LightType type() const { return type_; }
    void type(LightType value) { type_ = value; }
    /// Brightness multiplier. [>= 0]; negative values are stored as 0.
    float intensity() const { return intensity_; }
    void intensity(float value);
    /// Reach of point and spot lights, units. [>= 0]; negative values are stored as 0.
    float range() const { return range_; }
    void range(float value);
    const Color& color() const { return color_; }
    void color(const Color& value) { color_ = value; }
    /// Full cone angle of a spot light, degrees. [1, 179]; clamped.
    float spotAngle() const { return spotAngle_; }
    void spotAngle(float degrees);
    LightShadows shadows() const { return shadows_; }
    void shadows(LightShadows value) { shadows_ = value; }

    /// How much of this light reaches a world point, before colour and shadows:
    /// intensity with distance falloff (and the cone for spots). 0 when disabled.
    float Attenuation(const Vector3& worldPoint) const;

private:
    LightType type_ = LightType::Point;
    float intensity_ = 1;
    float range_ = 10;
    Color color_ = Color::white();
    float spotAngle_ = 30;
    LightShadows shadows_ = LightShadows::None;
};

}  // namespace engine
