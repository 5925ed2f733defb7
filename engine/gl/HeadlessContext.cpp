/*
 * Makes an OpenGL ES 3 context through EGL that has no surface; a browser build only reports that
 * there is none. CreateHeadlessContext checks for the library and the platform extension, then
 * initializes the display, picks a config and creates the context, each step relying on the one
 * before. Once built, HeadlessContext owns both handles and its destructor tears them down.
 */
#include "engine/gl/RenderContext.h"

#ifdef __EMSCRIPTEN__

namespace engine {

// A browser's only context is its page's canvas (web/WebGlContext).
std::unique_ptr<RenderContext> CreateHeadlessContext(std::string& reason) {
    reason = "a browser has no headless context";
    return nullptr;
}

}  // namespace engine

#else

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <cstdio>

namespace engine {

namespace {

// eglGetError returns the code of this thread's latest EGL call and resets it, so this must run
// before any further EGL call, clean-up included.
std::string EglError(const char* what) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(eglGetError()));
    return std::string(what) + " failed (EGL error " + code + ")";
}

/// EGL on the surfaceless platform: no surface at all; the renderer draws into
/// framebuffer objects, so the drawable is whatever size the screen target has.
class HeadlessContext final : public RenderContext {
public:
    HeadlessContext(EGLDisplay display, EGLContext context) : display_(display), context_(context) {}
    ~HeadlessContext() override {
        // The context is released first, because EGL puts off destroying one that is still
        // current.
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display_, context_);
        eglTerminate(display_);
    }
    bool MakeCurrent() override {
        return eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_) == EGL_TRUE;
    }
    void Present() override {}
    glm::ivec2 DrawableSize() const override { return {0, 0}; }
    std::string Describe() const override {
        auto text = [](GLenum e) {
            const auto* s = reinterpret_cast<const char*>(glGetString(e));
            return std::string(s ? s : "?");
        };
        return text(GL_RENDERER) + ", " + text(GL_VERSION) + " (headless EGL)";
    }

private:
    EGLDisplay display_;
    EGLContext context_;
};

}  // namespace

std::unique_ptr<RenderContext> CreateHeadlessContext(std::string& reason) {
    if (!epoxy_has_egl()) {
        reason = "no EGL library";
        return nullptr;
    }
    // EGL_NO_DISPLAY asks for client extensions, the ones that can be queried before any display
    // exists.
    if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
        reason = "EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)";
        return nullptr;
    }
    EGLDisplay display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        reason = EglError("eglInitialize on the surfaceless platform");
        return nullptr;
    }
    auto fail = [&](const char* what) {
        reason = EglError(what);
        eglTerminate(display);
        return nullptr;
    };
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return fail("eglBindAPI(OpenGL ES)");
    // EGL_SURFACE_TYPE defaults to window configs, which a platform without windows need not
    // offer, so pbuffer is named explicitly.
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // The call can succeed with no match, hence the check on count.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count < 1)
        return fail("eglChooseConfig(OpenGL ES 3)");
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) return fail("eglCreateContext(OpenGL ES 3.0)");
    auto result = std::make_unique<HeadlessContext>(display, context);
    // From here result cleans up when it goes out of scope, so this path does not go through fail,
    // which would terminate the display as well.
    if (!result->MakeCurrent()) {
        reason = EglError("eglMakeCurrent");
        return nullptr;
    }
    return result;
}

}  // namespace engine

#endif
