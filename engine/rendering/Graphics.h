#pragma once

#include <memory>

namespace engine {

class Material;
class RenderTarget;

/// Copies between render targets, the way image passes move pictures along.
class Graphics {
public:
    /// Fills destination with source scaled to its size, each destination texel
    /// sampling source at its centre with source's filter mode (point: hard blocks).
    static void Blit(const RenderTarget& source, RenderTarget& destination);
    /// The CPU copy Blit falls back on, whatever renderer runs (the reference for GPU copies).
    static void CpuBlit(const RenderTarget& source, RenderTarget& destination);
    /// Through a material: on a GPU renderer its shader's program when it has one
    /// (a program that fails to build falls back to the CPU pass); else its
    /// shader's CPU pass if it has one (a fault there is logged and leaves the
    /// destination as the pass left it), else a plain copy.
    static void Blit(RenderTarget& source, RenderTarget& destination, Material& material);
    /// As above; an empty material is a plain copy.
    static void Blit(RenderTarget& source, RenderTarget& destination, const std::shared_ptr<Material>& material);
};

}  // namespace engine
