#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"

namespace engine {

class Canvas;
class RectTransform;

/// Something drawn on a canvas: a colour, and whether it takes pointer ray
/// casts. A graphic is drawn and hit only while it is enabled, on an active
/// object, under an enabled canvas.
class Graphic : public Behaviour {
    ENGINE_TYPE(Graphic)
public:
    /// Tint with opacity in alpha. [0, 1] per channel
    const Color& color() const { return color_; }
    void color(const Color& value) { color_ = value; }
    /// Takes part in the event system's ray casts (blocks pointers), even when fully transparent.
    bool raycastTarget() const { return raycastTarget_; }
    void raycastTarget(bool value) { raycastTarget_ = value; }

    /// The element's rectangle, added when the object has none.
    RectTransform& rectTransform();
    /// The nearest canvas on this object or its ancestors, nullptr if none.
    Canvas* canvas() const;
    /// Whether a screen point hits this graphic: enabled, a ray-cast target, under an enabled canvas, and inside its
    /// rectangle.
    virtual bool Raycast(const Vector2& screenPoint) const;

    void Awake() override;

protected:
    Color color_ = Color::white();
    bool raycastTarget_ = true;
};

}  // namespace engine
