#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/rendering/FrameRenderer.h"
#include "engine/rendering/RenderBackend.h"
#include "engine/rendering/RenderTarget.h"
#include "engine/rendering/RenderTexturePool.h"

namespace engine {

class Behaviour;
class Camera;

/// The frame's rendering step. For each enabled camera on an active object, in
/// depth order, the frame renderer draws into the camera's frame target; if
/// behaviours on the camera's object override OnRenderImage, they run in
/// component order as a chain (the first reads the frame target, each writes
/// what the next reads, the last writes the camera's final target: its target
/// texture, else the screen). Without a frame renderer the step is skipped.
class RenderService final : public Service {
public:
    explicit RenderService(Runtime& runtime);
    ~RenderService() override;

    /// The current runtime's service; nullptr when there is no runtime.
    static RenderService* Current();

    void OnPhase(FramePhase phase) override;
    /// Draws every camera now (the frame's Render phase calls it).
    void RenderFrame();

    /// What draws each camera; starts as a ClearFrameRenderer. nullptr turns rendering off.
    FrameRenderer* renderer() const { return renderer_.get(); }
    void renderer(std::unique_ptr<FrameRenderer> value);
    /// The frame renderer's GPU side when it has one (blits then run on the GPU); else nullptr.
    RenderBackend* backend() const { return backend_; }
    /// The current runtime's GPU backend, nullptr when there is none (or no runtime).
    static RenderBackend* CurrentBackend();

    /// The picture of cameras without a target texture, sized to the screen.
    RenderTarget& screen();
    RenderTexturePool& pool() { return pool_; }
    /// Frames drawn so far.
    int framesRendered() const { return framesRendered_; }

    // Cameras register while they are enabled on an active object.
    void AddCamera(Camera& camera);
    void RemoveCamera(Camera& camera);
    /// Live registered cameras, in the order they were enabled.
    std::vector<Camera*> EnabledCameras() const;

private:
    void RenderCamera(Camera& camera);

    std::unique_ptr<FrameRenderer> renderer_;
    RenderBackend* backend_ = nullptr;
    std::unique_ptr<RenderTarget> screen_;
    RenderTexturePool pool_;
    std::vector<Ref<Camera>> cameras_;
    int framesRendered_ = 0;
};

}  // namespace engine
