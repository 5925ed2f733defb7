#pragma once

namespace engine {

class Camera;
class RenderTarget;

/// Draws what one camera sees into a target. The render service calls it once
/// a frame for each camera, before the camera's image passes; a rasteriser of
/// the scene's meshes, lights and fog plugs in here.
class FrameRenderer {
public:
    virtual ~FrameRenderer() = default;
    virtual void Render(Camera& camera, RenderTarget& target) = 0;
    /// After every camera and its passes: what goes over the whole picture (the
    /// interface) and showing it. screenDrawn tells whether a camera drew into
    /// the screen this frame.
    virtual void EndFrame(RenderTarget& /*screen*/, bool /*screenDrawn*/) {}
};

/// Draws no geometry: clears the target as the camera's clear flags ask.
class ClearFrameRenderer final : public FrameRenderer {
public:
    void Render(Camera& camera, RenderTarget& target) override;
};

}  // namespace engine
