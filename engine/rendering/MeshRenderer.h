#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/rendering/Material.h"

namespace engine {

/// Draws its object's MeshFilter mesh with its materials, one per sub-mesh,
/// while enabled on an active object.
class MeshRenderer : public Behaviour {
    ENGINE_TYPE(MeshRenderer)
public:
    /// The materials as shared with other renderers; changing one changes it everywhere.
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void sharedMaterials(std::vector<std::shared_ptr<Material>> value);
    /// The first shared material, or none.
    std::shared_ptr<Material> sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }
    /// Replaces the first material (adds it when there is none).
    void sharedMaterial(std::shared_ptr<Material> value);

    /// This renderer's own copy of its first material: the first call copies the
    /// shared one (a copy no other renderer holds), later calls return that copy.
    /// nullptr with a logged error when the renderer has no material.
    std::shared_ptr<Material> material();
    void material(std::shared_ptr<Material> value) { sharedMaterial(std::move(value)); }
    /// Copies of every material, as material() does for the first.
    const std::vector<std::shared_ptr<Material>>& materials();

    /// World-space box around the mesh of the object's MeshFilter; empty at the object's position without one.
    Bounds bounds() const;
    /// Whether this renderer would be drawn: enabled, active, with a mesh.
    bool isVisible() const;

private:
    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> owned_;  // which entries are this renderer's own copies
};

}  // namespace engine
