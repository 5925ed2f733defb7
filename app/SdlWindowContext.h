#pragma once
// The renderer's context on an SDL2 window: an OpenGL ES 3.0 context made
// through SDL_GL_*, presented by swapping the window's buffers.

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/gl/RenderContext.h"
#include "engine/rendering/RenderTarget.h"

namespace app {

class SdlWindowContext final : public engine::RenderContext {
public:
    /// An OpenGL ES 3.0 context on the window (made with SDL_WINDOW_OPENGL),
    /// made current, with vsync where the driver has it; nullptr with the reason.
    static std::unique_ptr<SdlWindowContext> Create(SDL_Window* window, std::string& reason);
    ~SdlWindowContext() override;
    SdlWindowContext(const SdlWindowContext&) = delete;
    SdlWindowContext& operator=(const SdlWindowContext&) = delete;

    bool MakeCurrent() override;
    void Present() override;
    glm::ivec2 DrawableSize() const override;
    std::string Describe() const override;

    /// The driver swaps in step with the display (adaptive or plain vsync).
    bool vsync() const { return vsync_; }
    /// The next Present first reads the back buffer back into a picture.
    void CaptureNextFrame() { capture_ = true; }
    /// The last captured picture, row 0 at the bottom; nullptr before one.
    const engine::RenderTarget* captured() const { return captured_.get(); }

private:
    SdlWindowContext(SDL_Window* window, SDL_GLContext context) : window_(window), context_(context) {}

    SDL_Window* window_;
    SDL_GLContext context_;
    bool vsync_ = false;
    bool capture_ = false;
    std::unique_ptr<engine::RenderTarget> captured_;
};

}  // namespace app
