#pragma once
// The renderer's context in a browser: WebGL 2 (OpenGL ES 3.0) on the page's canvas.
// The browser shows the canvas when the frame's callback returns, so Present does
// nothing; the renderer copies the screen picture to the canvas's drawing buffer.

#include <emscripten/html5_webgl.h>

#include <memory>
#include <string>

#include "engine/gl/RenderContext.h"

namespace web {

class WebGlContext final : public engine::RenderContext {
public:
    /// A WebGL 2 context on the canvas the CSS selector names, made current; nullptr with the reason.
    static std::unique_ptr<WebGlContext> Create(const std::string& canvas, std::string& reason);
    ~WebGlContext() override;
    WebGlContext(const WebGlContext&) = delete;
    WebGlContext& operator=(const WebGlContext&) = delete;

    bool MakeCurrent() override;
    void Present() override {}
    glm::ivec2 DrawableSize() const override;
    std::string Describe() const override;

private:
    explicit WebGlContext(EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context) : context_(context) {}
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_;
};

}  // namespace web
