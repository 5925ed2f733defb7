/*
 * Registers the outline's colour, distance and alpha switch as named properties, read and written
 * through their accessors.
 */
#include "engine/ui/Outline.h"

#include "engine/core/Fields.h"

namespace engine {

ENGINE_FIELDS(Outline) {
    f.Property("effectColor", &T::effectColor, &T::effectColor);
    f.Property("effectDistance", &T::effectDistance, &T::effectDistance).Unit("units");
    f.Property("useGraphicAlpha", &T::useGraphicAlpha, &T::useGraphicAlpha);
}

}  // namespace engine
