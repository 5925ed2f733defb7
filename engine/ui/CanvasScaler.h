#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace engine {

/// Sets the scale of the canvas on its object, so that a layout made for one
/// screen size fits others.
class CanvasScaler : public Behaviour {
    ENGINE_TYPE(CanvasScaler)
public:
    enum class ScaleMode {
        ConstantPixelSize,    ///< One canvas unit is scaleFactor pixels on any screen.
        ScaleWithScreenSize,  ///< The reference resolution is stretched to the screen.
    };
    enum class ScreenMatchMode {
        MatchWidthOrHeight,  ///< Blend between fitting the width and fitting the height, by matchWidthOrHeight.
        Expand,              ///< The whole reference area stays on screen (the smaller ratio).
        Shrink,              ///< The reference area covers the screen (the larger ratio).
    };

    ScaleMode uiScaleMode() const { return uiScaleMode_; }
    void uiScaleMode(ScaleMode value) { uiScaleMode_ = value; }
    /// Pixels per canvas unit in ConstantPixelSize mode. [> 0]
    float scaleFactor() const { return scaleFactor_; }
    void scaleFactor(float value);
    /// The screen size the layout was made for, pixels. [> 0 per axis]
    Vector2 referenceResolution() const { return referenceResolution_; }
    void referenceResolution(const Vector2& value);
    ScreenMatchMode screenMatchMode() const { return screenMatchMode_; }
    void screenMatchMode(ScreenMatchMode value) { screenMatchMode_ = value; }
    /// 0 fits the width, 1 the height, between blends them (logarithmically). [0, 1]
    float matchWidthOrHeight() const { return matchWidthOrHeight_; }
    void matchWidthOrHeight(float value);

    /// Pixels per canvas unit on a screen of this size.
    float ComputeScaleFactor(const Vector2& screenSize) const;

private:
    ScaleMode uiScaleMode_ = ScaleMode::ConstantPixelSize;
    float scaleFactor_ = 1;
    Vector2 referenceResolution_{800, 600};
    ScreenMatchMode screenMatchMode_ = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight_ = 0;
};

}  // namespace engine
