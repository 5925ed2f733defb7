#pragma once

#include <memory>

#include "engine/core/Check.h"
#include "engine/core/Engine.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/RenderTarget.h"

namespace game {

/// Runs its camera's picture through a dithering material made from a shader.
/// On a landscape picture the horizontal resolution follows the vertical one and
/// the picture's proportions on every pass.
class DitherEffect : public engine::Behaviour {
    ENGINE_TYPE(DitherEffect)
public:
    /// The camera whose pixel size sets the proportions.
    engine::Ref<engine::Camera> cam;
    /// The dithering shader; the material is made from it before the first frame.
    std::shared_ptr<const engine::Shader> effect;
    /// Resolution handed to the shader, x across and y down, pixels; x is derived on a landscape picture. [>= 0]
    engine::Vector2 res{0, 0};
    /// Strength handed to the shader as "_Intens". [shader-defined]
    float intensity = 0;
    /// Precision handed to the shader as "prec". [shader-defined]
    int prec = 0;

    void Start() override;
    void OnRenderImage(engine::RenderTarget& source, engine::RenderTarget& destination) override;

    /// The component's own material (made before the first frame); nullptr before.
    const std::shared_ptr<engine::Material>& material() const { return _mat; }

private:
    void MakeMaterial();

    std::shared_ptr<engine::Material> _mat;
    engine::LogOnce missingCamera_;
};

}  // namespace game
