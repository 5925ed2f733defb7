#include "game/effects/CameraQuad.h"

#include "engine/core/Fields.h"
#include "engine/rendering/MeshFilter.h"

namespace game {

ENGINE_MESSAGES(CameraQuad) { m.Op("LerpAlpha", &CameraQuad::LerpAlpha); }

void CameraQuad::Start() {
    mesh = std::make_shared<engine::Mesh>();
    mesh->name = "CameraQuad";
    mesh->vertices({{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}});
    mesh->triangles({1, 3, 2, 2, 0, 1});  // clockwise seen from the camera, so it faces it
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();

    rndr = GetComponent<engine::MeshRenderer>();
    if (engine::MeshFilter* filter = GetComponent<engine::MeshFilter>()) filter->mesh(mesh);
    else
        engine::Log::Error("CameraQuad on '" + name() +
                           "': no MeshFilter on its object, so the quad has nothing to show");
    RebuildVertices();
    Draw(false);
}

void CameraQuad::RebuildVertices() {
    prevDist = dist;  // also after a failure, so a missing camera is reported once per change
    engine::Camera* camera = cam.Get();
    if (!camera) {
        engine::Log::Error("CameraQuad on '" + name() + "': no cam is set, so the quad cannot cover the view");
        return;
    }
    // The camera's own pixel size: the screen's, or its target texture's when it draws into one.
    const float w = static_cast<float>(camera->pixelWidth());
    const float h = static_cast<float>(camera->pixelHeight());
    const engine::Vector3 corners[] = {{0, 0, dist}, {0, h, dist}, {w, 0, dist}, {w, h, dist}};
    std::vector<engine::Vector3> vertices;
    vertices.reserve(4);
    for (const engine::Vector3& corner : corners)
        vertices.push_back(transform().InverseTransformPoint(camera->ScreenToWorldPoint(corner)));
    mesh->vertices(std::move(vertices));
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
}

void CameraQuad::LateUpdate() {
    if (dist != prevDist) RebuildVertices();
}

void CameraQuad::Draw(bool value) {
    _draw = value;
    if (!rndr) rndr = GetComponent<engine::MeshRenderer>();  // in case it is drawn before its Start
    if (engine::MeshRenderer* renderer = rndr.Get()) renderer->enabled(value);
    else engine::Log::Error("CameraQuad on '" + name() + "': no MeshRenderer on its object, so Draw changes nothing");
}

void CameraQuad::LerpAlpha(float l) {
    if (!mat) {
        engine::Log::Error("CameraQuad on '" + name() + "': no mat is set, so its alpha cannot change");
        return;
    }
    engine::Color c = mat->GetColor("_MainColor");
    c.a = maxAlpha * l;
    mat->SetColor("_MainColor", c);
}

void CameraQuad::OnDestroy() {
    // Leaves the shared material at full strength for whoever uses it next.
    if (mat) LerpAlpha(1);
}

ENGINE_FIELDS(CameraQuad) {
    f.Field("cam", &T::cam);
    f.Field("mat", &T::mat);
    f.Field("maxAlpha", &T::maxAlpha);
    f.Field("dist", &T::dist);
    f.Property("Draw", &T::Draw, &T::Draw);
}

}  // namespace game
