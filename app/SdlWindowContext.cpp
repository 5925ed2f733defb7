/*
 * Ties an OpenGL ES context to a window the caller keeps owning. Create hands an object out only
 * after its context is current, which the swap interval call needs. A capture request is just a
 * flag that the next Present clears and acts on.
 */
#include "app/SdlWindowContext.h"

#include <epoxy/gl.h>

namespace app {

std::unique_ptr<SdlWindowContext> SdlWindowContext::Create(SDL_Window* window, std::string& reason) {
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        reason = std::string("no OpenGL ES 3.0 context: ") + SDL_GetError();
        return nullptr;
    }
    // The object owns the context from here, so a failed MakeCurrent deletes it on return, after
    // the error text has been copied.
    std::unique_ptr<SdlWindowContext> result(new SdlWindowContext(window, context));
    if (!result->MakeCurrent()) {
        reason = std::string("cannot make the OpenGL ES context current: ") + SDL_GetError();
        return nullptr;
    }
    // Adaptive vsync first (a late frame tears instead of waiting a whole refresh), then plain.
    result->vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    return result;
}

SdlWindowContext::~SdlWindowContext() {
    if (context_) SDL_GL_DeleteContext(context_);
}

bool SdlWindowContext::MakeCurrent() { return SDL_GL_MakeCurrent(window_, context_) == 0; }

void SdlWindowContext::Present() {
    // Reading must precede the swap, which leaves the back buffer undefined. With an empty
    // drawable the request is dropped and the earlier picture stays.
    if (capture_) {
        capture_ = false;
        const glm::ivec2 size = DrawableSize();
        if (size.x > 0 && size.y > 0) {
            captured_ = std::make_unique<engine::RenderTarget>(size.x, size.y, "window");
            glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
            glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, captured_->pixels().data());
        }
    }
    SDL_GL_SwapWindow(window_);
}

glm::ivec2 SdlWindowContext::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

std::string SdlWindowContext::Describe() const {
    auto text = [](GLenum e) {
        // glGetString gives null without a current context, hence the "?".
        const auto* s = reinterpret_cast<const char*>(glGetString(e));
        return std::string(s ? s : "?");
    };
    return text(GL_RENDERER) + ", " + text(GL_VERSION) + " (SDL window" + (vsync_ ? ", vsync" : ", no vsync") + ")";
}

}  // namespace app
