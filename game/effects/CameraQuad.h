#pragma once

#include <memory>

#include "engine/core/Engine.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/Mesh.h"
#include "engine/rendering/MeshRenderer.h"

namespace game {

/// A flat rectangle that exactly covers a camera's view at a distance, faded
/// through the alpha of its material's "_MainColor". Needs a MeshFilter and a
/// MeshRenderer on its object; the item display shows it behind an inspected item.
class CameraQuad : public engine::Behaviour {
    ENGINE_TYPE(CameraQuad)
public:
    /// The camera whose view the quad covers.
    engine::Ref<engine::Camera> cam;
    /// The quad's material; the alpha of its colour "_MainColor" carries the fade.
    std::shared_ptr<engine::Material> mat;
    /// Alpha of "_MainColor" at full strength. [0, 1]
    float maxAlpha = 1;
    /// Distance of the quad in front of the camera, units; the corners follow a change after the frame. [> 0]
    float dist = 1;

    /// Whether the quad is drawn: the last value given, which also switched the renderer.
    bool Draw() const { return _draw; }
    void Draw(bool value);
    /// Sets the alpha of "_MainColor" to maxAlpha x l, keeping red, green and blue. [0, 1]
    void LerpAlpha(float l);

    /// The quad's own mesh, made before the first frame; nullptr before.
    const std::shared_ptr<engine::Mesh>& quadMesh() const { return mesh; }

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void RebuildVertices();

    bool _draw = true;
    std::shared_ptr<engine::Mesh> mesh;
    engine::Ref<engine::MeshRenderer> rndr;
    float prevDist = 0;
};

}  // namespace game
