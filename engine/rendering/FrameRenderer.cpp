/*
 * Clears a camera's target without drawing any geometry.
 */
#include "engine/rendering/FrameRenderer.h"

#include "engine/rendering/Camera.h"
#include "engine/rendering/RenderTarget.h"

namespace engine {

void ClearFrameRenderer::Render(Camera& camera, RenderTarget& target) {
    switch (camera.clearFlags()) {
        // Skybox shares the solid clear, so such a camera shows its plain background colour.
        case CameraClearFlags::Skybox:
        case CameraClearFlags::SolidColor: target.Clear(camera.backgroundColor()); break;
        case CameraClearFlags::Depth:
        case CameraClearFlags::Nothing: break;
    }
}

}  // namespace engine
