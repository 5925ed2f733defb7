#pragma once

#include "engine/math/Color.h"

namespace engine {

enum class FogMode { Linear, Exponential, ExponentialSquared };

/// Scene-wide lighting and fog, read by the frame renderer. Back to the defaults with each new runtime.
class RenderSettings {
public:
    static bool fog();
    static void fog(bool value);
    static FogMode fogMode();
    static void fogMode(FogMode value);
    static Color fogColor();
    static void fogColor(const Color& value);
    /// Where linear fog begins, units from the camera. [>= 0]
    static float fogStartDistance();
    static void fogStartDistance(float value);
    /// Where linear fog is full, units from the camera. [> fogStartDistance]
    static float fogEndDistance();
    static void fogEndDistance(float value);
    /// Density of exponential fog. [>= 0]
    static float fogDensity();
    static void fogDensity(float value);
    static Color ambientLight();
    static void ambientLight(const Color& value);

    /// How much fog covers a point at this distance: 0 none, 1 full (0 with fog off).
    static float FogFactor(float distance);
};

}  // namespace engine
