#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GeometrySource.h"
#include "engine/rendering/Mesh.h"

namespace engine {

/// Holds the mesh its object shows. Also a geometry source, so builders of
/// derived data (the nav mesh) can take its triangles in world space.
class MeshFilter : public Component, public GeometrySource {
    ENGINE_TYPE(MeshFilter)
public:
    /// The mesh as shared with other filters; changing it changes them all.
    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    void sharedMesh(std::shared_ptr<Mesh> value) {
        mesh_ = std::move(value);
        ownsCopy_ = false;
    }
    /// This filter's own mesh: the first call copies a shared mesh (or makes an
    /// empty one), later calls return that copy.
    std::shared_ptr<Mesh> mesh();
    /// Gives the filter a mesh of its own (CameraQuad builds one and hands it over).
    void mesh(std::shared_ptr<Mesh> value) {
        mesh_ = std::move(value);
        ownsCopy_ = true;
    }

    void AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;
    /// Active in the hierarchy, with a mesh that has triangles.
    bool ContributesGeometry() const override;

private:
    std::shared_ptr<Mesh> mesh_;
    bool ownsCopy_ = false;
};

}  // namespace engine
