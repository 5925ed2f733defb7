/*
 * Registers the properties of Image with their accessors.
 */
#include "engine/ui/Image.h"

#include "engine/core/Fields.h"

namespace engine {

ENGINE_FIELDS(Image) {
    f.Property("sprite", &T::sprite, &T::sprite);
    // The names must keep the order of Image::Type.
    f.Property("type", &T::type, &T::type).Names({"Simple", "Sliced", "Tiled", "Filled"});
    f.Property("fillAmount", &T::fillAmount, &T::fillAmount).Range(0, 1);
    f.Property("preserveAspect", &T::preserveAspect, &T::preserveAspect);
}

}  // namespace engine
