/*
 * Computes the screen pixels per canvas unit, as a fixed factor or from the ratio of the screen to
 * a reference resolution. The setters refuse values that are not above 0, so the division and the
 * logarithms need no check of the reference. No result is kept: the caller passes the screen size
 * each time.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"

namespace engine {

void CanvasScaler::scaleFactor(float value) {
    if (!(value > 0)) {
        Log::Error("CanvasScaler on " + name() + ": scale factor must be above 0, got " + std::to_string(value));
        return;
    }
    scaleFactor_ = value;
}

void CanvasScaler::referenceResolution(const Vector2& value) {
    if (!(value.x > 0) || !(value.y > 0)) {
        Log::Error("CanvasScaler on " + name() + ": reference resolution must be above 0 on both axes");
        return;
    }
    referenceResolution_ = value;
}

void CanvasScaler::matchWidthOrHeight(float value) { matchWidthOrHeight_ = Clamp01(value); }

float CanvasScaler::ComputeScaleFactor(const Vector2& screen) const {
    if (uiScaleMode_ == ScaleMode::ConstantPixelSize) return scaleFactor_;
    // A screen with a zero or NaN side has no usable ratio, and log2 of 0 is minus infinity.
    if (!(screen.x > 0) || !(screen.y > 0)) return 1;
    float rx = screen.x / referenceResolution_.x;
    float ry = screen.y / referenceResolution_.y;
    // On a 1600 x 900 screen the default 800 x 600 reference gives ratios 2 and 1.5: Expand
    // returns 1.5, Shrink 2.
    switch (screenMatchMode_) {
        case ScreenMatchMode::Expand: return std::min(rx, ry);
        case ScreenMatchMode::Shrink: return std::max(rx, ry);
        case ScreenMatchMode::MatchWidthOrHeight:
        default: {
            // Blending in log space treats doubling and halving alike.
            float logScale = LerpUnclamped(std::log2(rx), std::log2(ry), matchWidthOrHeight_);
            // Ratios 2 and 0.5 matched at 0.5 give exp2(0) = 1, where a plain average would give
            // 1.25.
            return std::exp2(logScale);
        }
    }
}

ENGINE_FIELDS(CanvasScaler) {
    f.Property("uiScaleMode", &T::uiScaleMode, &T::uiScaleMode).Names({"ConstantPixelSize", "ScaleWithScreenSize"});
    f.Property("scaleFactor", &T::scaleFactor, &T::scaleFactor).Unit("px").Min(0);
    f.Property("referenceResolution", &T::referenceResolution, &T::referenceResolution).Unit("px").Min(0);
    f.Property("screenMatchMode", &T::screenMatchMode, &T::screenMatchMode)
        .Names({"MatchWidthOrHeight", "Expand", "Shrink"});
    f.Property("matchWidthOrHeight", &T::matchWidthOrHeight, &T::matchWidthOrHeight).Range(0, 1);
}

}  // namespace engine
