#pragma once
// Triangles of the collider primitives for builders of derived data (nav mesh).

#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Transform;

/// Appends the triangles of a convex model (points about localCenter, in the
/// transform's local space) in world space, each wound clockwise seen from
/// outside: its (b - a) x (c - a) points away from the shape's centre.
void AppendConvexTriangles(const Transform& transform, const Vector3& localCenter, const std::vector<Vector3>& local,
                           const std::vector<int>& triangles, std::vector<Vector3>& vertices,
                           std::vector<int>& indices);

/// A low-poly capsule (a sphere when cylinder is 0) along Y about the origin.
void CapsuleModel(float radius, float cylinder, int axis, std::vector<Vector3>& points, std::vector<int>& triangles);

/// A box of the given size about the origin.
void BoxModel(const Vector3& size, std::vector<Vector3>& points, std::vector<int>& triangles);

}  // namespace engine
