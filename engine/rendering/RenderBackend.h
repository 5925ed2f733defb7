#pragma once

#include <cstdint>

namespace engine {

class Material;
class RenderTarget;

/// A GPU renderer's side of render targets. A target can hold a copy of its
/// picture on the GPU; whichever side was written last is the current one, and
/// the other is brought up to date only when it is read. So pictures stay on
/// the GPU from camera to image pass to screen, and CPU code (tests, CPU passes,
/// screenshots) still reads the right texels.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    /// Copies the target's GPU picture into its texels (RenderTarget::ReceivePixels).
    virtual void Download(const RenderTarget& target) = 0;
    /// The target is going away: free its GPU copy.
    virtual void Forget(RenderTarget& target) = 0;
    /// Copies source into destination on the GPU, through the material's shader
    /// program when it has one; false when this backend cannot (the CPU copy runs).
    virtual bool Blit(RenderTarget& source, RenderTarget& destination, const Material* material) = 0;
};

}  // namespace engine
