#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

/// A picture on a canvas, tinted by its colour.
class Image : public Graphic {
    ENGINE_TYPE(Image)
public:
    enum class Type { Simple, Sliced, Tiled, Filled };

    /// Name of the picture (a sprite or texture registered with the resources); empty draws a plain rectangle.
    const std::string& sprite() const { return sprite_; }
    void sprite(std::string value) { sprite_ = std::move(value); }
    Type type() const { return type_; }
    void type(Type value) { type_ = value; }
    /// Part of a Filled image that is drawn. [0, 1]
    float fillAmount() const { return fillAmount_; }
    void fillAmount(float value) { fillAmount_ = Clamp01(value); }
    /// Keep the picture's proportions inside the rectangle.
    bool preserveAspect() const { return preserveAspect_; }
    void preserveAspect(bool value) { preserveAspect_ = value; }

private:
    std::string sprite_;
    Type type_ = Type::Simple;
    float fillAmount_ = 1;
    bool preserveAspect_ = false;
};

}  // namespace engine
