#include "web/WebGlContext.h"

#include "engine/gl/Gl.h"

namespace web {

std::unique_ptr<WebGlContext> WebGlContext::Create(const std::string& canvas, std::string& reason) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    // The renderer draws into framebuffers of its own and copies the finished picture to the
    // canvas with a framebuffer blit, which WebGL refuses into a multisampled buffer: the
    // canvas's buffer is single-sampled, opaque, without depth or stencil.
    attributes.antialias = EM_FALSE;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_FALSE;
    attributes.premultipliedAlpha = EM_FALSE;
    attributes.preserveDrawingBuffer = EM_FALSE;
    attributes.enableExtensionsByDefault = EM_FALSE;  // the renderer uses none
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(canvas.c_str(), &attributes);
    if (context <= 0) {
        reason = "the browser gave no WebGL 2 context on " + canvas;
        return nullptr;
    }
    std::unique_ptr<WebGlContext> result(new WebGlContext(context));
    if (!result->MakeCurrent()) {
        reason = "the WebGL 2 context on " + canvas + " could not be made current";
        return nullptr;
    }
    return result;
}

WebGlContext::~WebGlContext() { emscripten_webgl_destroy_context(context_); }

bool WebGlContext::MakeCurrent() {
    return emscripten_webgl_get_current_context() == context_ ||
           emscripten_webgl_make_context_current(context_) == EMSCRIPTEN_RESULT_SUCCESS;
}

glm::ivec2 WebGlContext::DrawableSize() const {
    int width = 0, height = 0;
    emscripten_webgl_get_drawing_buffer_size(context_, &width, &height);
    return {width, height};
}

std::string WebGlContext::Describe() const {
    auto text = [](GLenum e) {
        const auto* s = reinterpret_cast<const char*>(glGetString(e));
        return std::string(s ? s : "?");
    };
    return text(GL_RENDERER) + ", " + text(GL_VERSION) + " (WebGL 2)";
}

}  // namespace web
