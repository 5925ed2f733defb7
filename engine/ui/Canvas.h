#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/Rect.h"

namespace engine {

class RectTransform;

enum class RenderMode {
    ScreenSpaceOverlay,  ///< Drawn over everything, spanning the screen.
};

/// The root of an interface hierarchy. A root canvas (one with no canvas
/// above it) spans the screen; its elements are drawn in hierarchy order and
/// hit topmost first. Canvases are drawn, and hit, by sorting order; a nested
/// canvas keeps its parent's order unless it overrides the sorting.
class Canvas : public Behaviour {
    ENGINE_TYPE(Canvas)
public:
    /// Canvases with a higher order are drawn over, and hit before, lower ones. [-32768, 32767]
    int sortingOrder() const { return sortingOrder_; }
    void sortingOrder(int value);
    /// A nested canvas sorts by its own order instead of its parent canvas's.
    bool overrideSorting() const { return overrideSorting_; }
    void overrideSorting(bool value) { overrideSorting_ = value; }
    RenderMode renderMode() const { return renderMode_; }
    void renderMode(RenderMode value) { renderMode_ = value; }
    /// Screen pixels per canvas unit: the canvas scaler's on the same object when it is enabled, else this one. [> 0]
    float scaleFactor() const;
    void scaleFactor(float value);

    /// No canvas on any ancestor.
    bool isRootCanvas() const;
    /// The outermost canvas this one is nested in (itself for a root canvas).
    Canvas* rootCanvas() const;
    /// The screen in pixels.
    Rect pixelRect() const;
    RectTransform& rectTransform();

    /// Brings every element's Transform in line with its rectangle now (otherwise done at the start of each frame).
    static void ForceUpdateCanvases();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    float scaleFactor_ = 1;
};

}  // namespace engine
