#pragma once

#include <memory>
#include <string>

#include "engine/math/Math.h"

namespace engine {

/// Where GL ES 3.0 calls go: a headless EGL surface or a window's back buffer.
class RenderContext {
public:
    virtual ~RenderContext() = default;
    virtual bool MakeCurrent() = 0;
    virtual void Present() = 0;                   // swap buffers; nothing for headless
    virtual glm::ivec2 DrawableSize() const = 0;  // pixels
    virtual std::string Describe() const = 0;     // driver / renderer string for logs
};

/// A context with no display and no window (EGL on Mesa's surfaceless
/// platform), made current. nullptr when none can be had, with the reason in
/// reason (one line, for the log).
std::unique_ptr<RenderContext> CreateHeadlessContext(std::string& reason);

}  // namespace engine
