/*
 * Hands out a renderer's materials either shared or as private copies, and derives its world box
 * and visibility from the mesh of the object's MeshFilter. Two parallel lists carry the state:
 * materials_ holds the pointers and owned_ marks the entries already copied for this renderer, so
 * a change to the length of one must be matched in the other. Copies are made on demand by
 * material() and materials(); assigning a shared material clears the mark, so the next such call
 * copies again.
 */
#include "engine/rendering/MeshRenderer.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/rendering/MeshFilter.h"

namespace engine {

void MeshRenderer::sharedMaterials(std::vector<std::shared_ptr<Material>> value) {
    materials_ = std::move(value);
    owned_.assign(materials_.size(), false);
}

void MeshRenderer::sharedMaterial(std::shared_ptr<Material> value) {
    if (materials_.empty()) {
        materials_.push_back(std::move(value));
        owned_.push_back(false);
    } else {
        materials_[0] = std::move(value);
        owned_[0] = false;
    }
}

std::shared_ptr<Material> MeshRenderer::material() {
    if (materials_.empty() || !materials_[0]) {
        Log::Error("MeshRenderer on '" + name() + "' has no material to copy");
        return nullptr;
    }
    if (!owned_[0]) {
        materials_[0] = std::make_shared<Material>(*materials_[0]);
        owned_[0] = true;
    }
    return materials_[0];
}

const std::vector<std::shared_ptr<Material>>& MeshRenderer::materials() {
    for (std::size_t i = 0; i < materials_.size(); ++i) {
        // Null entries stay null without a logged error, and entries copied earlier keep their
        // pointer across calls.
        if (owned_[i] || !materials_[i]) continue;
        materials_[i] = std::make_shared<Material>(*materials_[i]);
        owned_[i] = true;
    }
    return materials_;
}

Bounds MeshRenderer::bounds() const {
    const Transform& t = transform();
    auto* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh() || filter->sharedMesh()->vertexCount() == 0)
        return Bounds(t.position(), Vector3(0.0f));
    const Bounds local = filter->sharedMesh()->bounds();
    const Matrix4x4& m = t.localToWorldMatrix();
    Bounds world(Vector3(m * Vector4(local.min(), 1.0f)), Vector3(0.0f));
    for (int i = 1; i < 8; ++i) {
        // The bits of i pick the corner: i = 5 (binary 101) takes max x, min y, max z. Corner 0
        // seeded the box above. All eight are needed because a rotation can make any of them the
        // outermost.
        const Vector3 corner{(i & 1) ? local.max().x : local.min().x, (i & 2) ? local.max().y : local.min().y,
                             (i & 4) ? local.max().z : local.min().z};
        world.Encapsulate(Vector3(m * Vector4(corner, 1.0f)));
    }
    return world;
}

bool MeshRenderer::isVisible() const {
    if (!isActiveAndEnabled()) return false;
    auto* filter = GetComponent<MeshFilter>();
    return filter && filter->sharedMesh() && !filter->sharedMesh()->triangles().empty();
}

ENGINE_FIELDS(MeshRenderer) {
    f.Property("sharedMaterials", &T::sharedMaterials, &T::sharedMaterials);
    f.Property("sharedMaterial", &T::sharedMaterial, &T::sharedMaterial);
}

}  // namespace engine
