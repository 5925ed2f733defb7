#pragma once

#include <memory>

#include "engine/rendering/Mesh.h"

namespace engine {

/// The built-in shapes content builds levels from, with normals and texture
/// coordinates, in the sizes a level designer expects of a mature engine.
/// Each call makes a new mesh (give one to many filters to share it).
class Primitives {
public:
    /// A 1 x 1 x 1 cube around the origin; each face is mapped 0..1.
    static std::shared_ptr<Mesh> Box();
    /// A 10 x 10 square in the XZ plane facing +Y, mapped 0..1.
    static std::shared_ptr<Mesh> Plane();
    /// Radius 0.5, height 2 along Y, with caps.
    static std::shared_ptr<Mesh> Cylinder(int segments = 16);
    /// Radius 0.5, height 2 along Y: a cylinder of height 1 between two half spheres.
    static std::shared_ptr<Mesh> Capsule(int segments = 16);
    /// Radius 0.5.
    static std::shared_ptr<Mesh> Sphere(int segments = 16);
};

}  // namespace engine
