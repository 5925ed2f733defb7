#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

enum class Space { Self, World };

/// Position, rotation and scale of a scene object relative to its parent, and
/// the hierarchy: parent and ordered children. The world pose is cached and
/// recomputed lazily when this transform or an ancestor changes.
class Transform final : public Component {
    ENGINE_TYPE(Transform)
public:
    Transform() : Component(ObjectKind::Transform) {}

    // Hierarchy.
    Transform* parent() const;
    /// Moves this object under a new parent (nullptr: a root of its scene). With
    /// worldPositionStays the world pose is kept, otherwise the local pose is.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    void parent(Transform* newParent) { SetParent(newParent, true); }
    int childCount() const;
    /// The child at an index, nullptr (and a logged error) when out of range.
    Transform* GetChild(int index) const;
    /// A child by name, or a path of names separated by "/"; nullptr if none.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    Transform& root() const;
    bool IsChildOf(const Transform& other) const;
    void DetachChildren();

    // Local pose.
    const Vector3& localPosition() const { return localPosition_; }
    void localPosition(const Vector3& p);
    const Quaternion& localRotation() const { return localRotation_; }
    void localRotation(const Quaternion& q);
    const Vector3& localScale() const { return localScale_; }
    void localScale(const Vector3& s);
    Vector3 localEulerAngles() const { return EulerAngles(localRotation_); }
    void localEulerAngles(const Vector3& e) { localRotation(Euler(e)); }

    // World pose.
    Vector3 position() const;
    void position(const Vector3& p);
    Quaternion rotation() const;
    void rotation(const Quaternion& q);
    Vector3 eulerAngles() const { return EulerAngles(rotation()); }
    void eulerAngles(const Vector3& e) { rotation(Euler(e)); }
    /// World scale, ignoring any shear from rotated non-uniform parents.
    Vector3 lossyScale() const;
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
    void SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 forward() const { return rotation() * kVectorForward; }
    void forward(const Vector3& f) { rotation(LookRotation(f, kVectorUp)); }
    Vector3 right() const { return rotation() * kVectorRight; }
    void right(const Vector3& r) { rotation(FromToRotation(kVectorRight, r)); }
    Vector3 up() const { return rotation() * kVectorUp; }
    void up(const Vector3& u) { rotation(FromToRotation(kVectorUp, u)); }

    const Matrix4x4& localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    /// Rotates a direction from local into world space (scale ignored).
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return glm::inverse(rotation()) * d; }
    /// Applies scale and rotation, not position.
    Vector3 TransformVector(const Vector3& v) const;
    Vector3 InverseTransformVector(const Vector3& v) const;

    void Translate(const Vector3& delta, Space relativeTo = Space::Self);
    void Rotate(const Vector3& eulers, Space relativeTo = Space::Self);
    void Rotate(const Vector3& axis, float degrees, Space relativeTo = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = kVectorUp);
    void LookAt(const Transform& target, const Vector3& worldUp = kVectorUp) { LookAt(target.position(), worldUp); }

    /// Bumped whenever the world pose of this transform changes; services that
    /// mirror transforms (physics) compare it to skip unchanged objects.
    std::uint64_t version() const { return version_; }
    /// Bumped whenever any transform's world pose changes; lets mirrors skip a scan when nothing moved.
    static std::uint64_t changeCount();

private:
    friend class SceneObject;
    void MarkDirty();
    void Recompute() const;

    Vector3 localPosition_{0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1};
    mutable Matrix4x4 world_{1};
    mutable Quaternion worldRotation_{1, 0, 0, 0};
    mutable bool dirty_ = true;
    std::uint64_t version_ = 0;
};

}  // namespace engine
