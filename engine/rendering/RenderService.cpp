/*
 * Draws each frame's cameras when the Render phase arrives. RenderFrame takes the cameras from
 * Camera::allCameras() and passes each active one to RenderCamera, which draws straight into the
 * final target or, when image passes exist, into pooled targets that the passes hand along.
 * Behaviour code runs in the middle of this, so cameras and passes are held as Ref and looked up
 * again before use. Replacing the renderer also replaces backend_, a plain pointer into the same
 * object.
 */
#include "engine/rendering/RenderService.h"

#include <algorithm>

#include "engine/core/Dispatch.h"
#include "engine/core/Platform.h"
#include "engine/core/SceneObject.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/Graphics.h"

namespace engine {

RenderService::RenderService(Runtime& runtime) : Service(runtime), renderer_(std::make_unique<ClearFrameRenderer>()) {
    runtime.Subscribe(FramePhase::Render, *this);
}

RenderService::~RenderService() = default;

RenderService* RenderService::Current() {
    Runtime* rt = Runtime::Current();
    return rt ? &rt->GetService<RenderService>() : nullptr;
}

void RenderService::OnPhase(FramePhase phase) {
    if (phase == FramePhase::Render) RenderFrame();
}

void RenderService::renderer(std::unique_ptr<FrameRenderer> value) {
    // A renderer going away hands every GPU picture back to the CPU side (its destructor does).
    backend_ = nullptr;
    // The old renderer is destroyed during this assignment. Since backend_ is already null,
    // CurrentBackend() cannot return the dying object to code its destructor runs.
    renderer_ = std::move(value);
    // Stays null when the new renderer is null or does not also implement RenderBackend.
    backend_ = dynamic_cast<RenderBackend*>(renderer_.get());
}

RenderBackend* RenderService::CurrentBackend() {
    Runtime* rt = Runtime::Current();
    auto* service = rt ? rt->FindService<RenderService>() : nullptr;
    return service ? service->backend_ : nullptr;
}

RenderTarget& RenderService::screen() {
    // The size is kept at 1 x 1 or more. A change of size replaces the target, so a reference from
    // an earlier call must not be kept across frames.
    const int w = std::max(1, Screen::width()), h = std::max(1, Screen::height());
    if (!screen_ || screen_->width() != w || screen_->height() != h)
        screen_ = std::make_unique<RenderTarget>(w, h, "Screen");
    return *screen_;
}

void RenderService::AddCamera(Camera& camera) {
    if (std::find(cameras_.begin(), cameras_.end(), Ref<Camera>(camera)) == cameras_.end())
        cameras_.emplace_back(camera);
}

void RenderService::RemoveCamera(Camera& camera) {
    // Also sweeps out entries whose camera no longer exists.
    std::erase_if(cameras_, [&](const Ref<Camera>& c) { return c == &camera || !c; });
}

std::vector<Camera*> RenderService::EnabledCameras() const {
    std::vector<Camera*> out;
    out.reserve(cameras_.size());
    for (const auto& ref : cameras_)
        if (Camera* c = ref.Get(); c && c->isActiveAndEnabled() && !c->IsDestroyPending()) out.push_back(c);
    return out;
}

void RenderService::RenderFrame() {
    if (renderer_) {
        std::vector<Ref<Camera>> order;
        for (Camera* c : Camera::allCameras()) order.emplace_back(*c);
        bool screenDrawn = false;
        for (const auto& ref : order)
            if (Camera* c = ref.Get(); c && c->isActiveAndEnabled()) {
                // Noted before drawing, because a pass may change the camera's target or destroy
                // the camera.
                screenDrawn = screenDrawn || !c->targetTexture();
                RenderCamera(*c);
            }
        Guarded(nullptr, "end of frame drawing", [&] { renderer_->EndFrame(screen(), screenDrawn); });
        ++framesRendered_;
    }
    // Runs even without a renderer, so the pool sees the end of every frame.
    pool_.EndFrame();
}

void RenderService::RenderCamera(Camera& camera) {
    std::vector<Ref<Behaviour>> passes;
    for (const auto& component : camera.gameObject().components()) {
        auto* b = dynamic_cast<Behaviour*>(component.get());
        if (b && (b->hookMask() & kHookRenderImage) && b->enabled() && !b->IsDestroyPending()) passes.emplace_back(*b);
    }
    // The target texture is held here so a pass that swaps it cannot free it mid-chain.
    std::shared_ptr<RenderTarget> targetTexture = camera.targetTexture();
    RenderTarget& final = targetTexture ? *targetTexture : screen();

    if (passes.empty()) {
        Guarded(&camera, "render", [&] { renderer_->Render(camera, final); });
        return;
    }
    // Cameras that keep the earlier picture layer over it, as they would drawing straight into it.
    const bool keepsPicture =
        camera.clearFlags() == CameraClearFlags::Depth || camera.clearFlags() == CameraClearFlags::Nothing;
    // Both dimensions must be positive to take effect, and only cameras with passes get this far.
    // A 320 x 180 camera on a 1920 x 1080 screen runs its passes on 320 x 180 sources, and the
    // last pass writes to the full-size target.
    const bool reduced = !keepsPicture && camera.renderWidth() > 0 && camera.renderHeight() > 0;
    const int w = reduced ? camera.renderWidth() : final.width();
    const int h = reduced ? camera.renderHeight() : final.height();
    auto intermediate = [&]() -> RenderTarget* {
        RenderTarget* t = &pool_.Get(w, h);
        if (reduced) t->filterMode(FilterMode::Point);  // scaled up in hard blocks, as the pass that asked would
        return t;
    };
    RenderTarget* frame = intermediate();
    // The last pass writes its result over final, so the earlier picture has to enter the chain
    // here to remain visible beneath this camera's drawing.
    if (keepsPicture) Graphics::Blit(final, *frame);
    Guarded(&camera, "render", [&] { renderer_->Render(camera, *frame); });

    RenderTarget* source = frame;
    for (std::size_t i = 0; i < passes.size(); ++i) {
        const bool last = i + 1 == passes.size();
        // With two passes the picture goes from frame to a second pooled target and then to final.
        RenderTarget* destination = last ? &final : intermediate();
        if (Behaviour* b = passes[i].Get()) {
            Guarded(b, "OnRenderImage", [&] { b->OnRenderImage(*source, *destination); });
        } else {
            Graphics::Blit(*source, *destination);  // a pass destroyed by an earlier one passes the picture on
        }
        // Released only after the pass has read it, so the chain holds at most two pooled targets
        // at a time. final is never released here, as it becomes source only after the last pass.
        pool_.Release(source);
        source = destination;
    }
}

}  // namespace engine
