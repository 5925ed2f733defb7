#pragma once

#include "engine/core/Check.h"
#include "engine/core/Engine.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/RenderTarget.h"

namespace game {

/// Renders its camera's picture into a small target and scales it back up with
/// point filtering, so the picture shows as hard-edged blocks. The short side
/// of the picture keeps its set size; the long side follows the screen's proportions.
/// It asks the camera to draw at the small size (Camera::renderSize), so from the
/// second frame on the scene is drawn small and only scaled up.
class LowResolutionEffect : public engine::Behaviour {
    ENGINE_TYPE(LowResolutionEffect)
public:
    /// Width of the small picture, pixels; on a landscape picture derived from the height every pass. [>= 1]
    int rasterizationWidth = 480;
    /// Height of the small picture, pixels; on a portrait picture derived from the width every pass. [>= 1]
    int rasterizationHeight = 270;
    /// The camera on the same object (found before the first frame).
    engine::Ref<engine::Camera> cam;

    void Start() override;
    void OnDisable() override;
    void OnRenderImage(engine::RenderTarget& source, engine::RenderTarget& destination) override;

private:
    bool FindCamera();

    enum class Side { None, Width, Height };
    Side derivedSide_ = Side::None;  // the side the last pass derived, and the value it gave
    int derivedValue_ = 0;
    engine::LogOnce reported_;  // "camera" once; "size" again after a good size
};

}  // namespace game
