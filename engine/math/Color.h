/*
 * Holds a colour as four floats, with named constants, conversions and channel-by-channel
 * arithmetic. Nothing but the t of Lerp is clamped, so sums, differences and products can leave
 * [0, 1] and callers must limit them where that matters. Alpha takes part in the operators like
 * the other channels.
 */
#pragma once

#include "engine/math/Math.h"

namespace engine {

/// A linear RGBA colour, each channel nominally in [0, 1].
struct Color {
    // A default colour is opaque black, unlike clear(), whose alpha is 0.
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }

    /// The same colour with another alpha.
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    Vector4 ToVector() const { return {r, g, b, a}; }
    static Color FromVector(const Vector4& v) { return {v.x, v.y, v.z, v.w}; }
    /// From 8-bit channels.
    static constexpr Color FromBytes(int r8, int g8, int b8, int a8 = 255) {
        // 255 maps to 1 and 51 to 0.2; an input outside 0 to 255 gives a channel outside [0, 1].
        return {r8 / 255.0f, g8 / 255.0f, b8 / 255.0f, a8 / 255.0f};
    }

    friend constexpr bool operator==(const Color&, const Color&) = default;
    // Scales alpha too: white times 0.5 is half transparent. Use WithAlpha afterwards to keep the
    // opacity.
    friend Color operator*(const Color& c, float f) { return {c.r * f, c.g * f, c.b * f, c.a * f}; }
    friend Color operator*(const Color& x, const Color& y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
    friend Color operator+(const Color& x, const Color& y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
    friend Color operator-(const Color& x, const Color& y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
};

/// Interpolates each channel, t clamped to [0, 1].
inline Color Lerp(const Color& a, const Color& b, float t) {
    // A t of 1.5 becomes 1 and gives b instead of overshooting it.
    t = Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace engine
