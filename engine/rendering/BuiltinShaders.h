#pragma once

#include <memory>

#include "engine/rendering/Material.h"

namespace engine {

/// Full-screen passes the engine ships, each as a CPU pass and the same pass
/// as a GPU program, so the GPU picture can be checked against the CPU one.
class BuiltinShaders {
public:
    /// Ordered (4 x 4 Bayer) dithering to "prec" levels per channel on a grid of
    /// "_ResX" x "_ResY" cells across the picture (the retro pixels), the
    /// threshold scaled by "_Intens" (0: plain rounding to the levels). A "prec"
    /// below 2 leaves the picture as it is.
    static std::shared_ptr<const Shader> Dither();
};

}  // namespace engine
