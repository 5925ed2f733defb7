#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"

namespace engine {

/// Draws the graphic on its object a second time around itself, as an outline.
class Outline : public Behaviour {
    ENGINE_TYPE(Outline)
public:
    const Color& effectColor() const { return effectColor_; }
    void effectColor(const Color& value) { effectColor_ = value; }
    /// Offset of the outline copies from the graphic, canvas units.
    Vector2 effectDistance() const { return effectDistance_; }
    void effectDistance(const Vector2& value) { effectDistance_ = value; }
    /// Multiply the outline's alpha by the graphic's, so the outline fades with it.
    bool useGraphicAlpha() const { return useGraphicAlpha_; }
    void useGraphicAlpha(bool value) { useGraphicAlpha_ = value; }

private:
    Color effectColor_{0, 0, 0, 0.5f};
    Vector2 effectDistance_{1, -1};
    bool useGraphicAlpha_ = true;
};

}  // namespace engine
