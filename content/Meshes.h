#pragma once
// The game's meshes are generated, not modelled: boxes of a size and the
// body's limbs (a primitive scaled and moved off its joint). Each is a
// resource whose name holds its recipe, so scene files name them and the
// mesh is made once on first use:
//   "meshes/box/4x0.5x22"                         a box of that size, centred
//   "meshes/limb/capsule8/0.11x0.15x0.11/0x-0.15x0" a primitive scaled, then moved

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/Math.h"
#include "engine/rendering/Mesh.h"

namespace content {

/// "x"-joined shortest texts of the components, each reading back as the same float.
std::string VectorText(const engine::Vector3& v);
/// The vector of a VectorText; nullopt when the text is not one.
std::optional<engine::Vector3> ParseVectorText(std::string_view text);

/// Registers the mesh families with the scene files (once a process).
void RegisterMeshGenerators();

/// A box mesh of the given size centred on the origin, four vertices a face so each keeps its normal.
std::shared_ptr<engine::Mesh> BoxMesh(const engine::Vector3& size);
/// A primitive ("box", "capsule8", "cylinder6", "sphere8": the name and its segments) scaled by size,
/// then moved by centre.
std::shared_ptr<engine::Mesh> LimbMesh(std::string_view primitive, const engine::Vector3& size,
                                       const engine::Vector3& centre);

}  // namespace content
