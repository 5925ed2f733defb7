/*
 * Stores each object's local pose and derives its world pose on demand. The world matrix and
 * rotation are caches: MarkDirty invalidates them for the whole subtree, and Recompute refills
 * them through the parent chain at the next read. World-space setters convert their values into
 * the parent's space and store them as local ones. The tree itself lives in SceneObject, where a
 * parent's children_ or the scene's roots own each object, so SetParent first moves ownership,
 * then settles the pose, and applies activation last.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace engine {

Transform* Transform::parent() const {
    SceneObject* p = gameObject().parent_;
    return p ? &p->transform() : nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    SceneObject& me = gameObject();
    if (newParent == parent()) return;
    // A parent from below this object would close a loop, and upward walks such as root() would
    // never end.
    if (newParent && (newParent == this || newParent->IsChildOf(*this))) {
        Log::Error("Can't make '" + me.name() + "' a child of itself or of its own descendant");
        return;
    }
    // The world pose is only needed to keep it.
    Vector3 worldPos{0};
    Quaternion worldRot{1, 0, 0, 0};
    Vector3 worldScale{1};
    if (worldPositionStays) {
        // Read while the old parent is still linked; after the move the same calls would answer
        // for the new one.
        worldPos = position();
        worldRot = rotation();
        worldScale = lossyScale();
    }

    // Holds the object alive between leaving its old owner's list and joining the new one. If no
    // ownership is handed over, nothing has been relinked and the call ends.
    std::unique_ptr<SceneObject> owned = me.DetachFromOwner();
    if (!owned) return;
    if (newParent) {
        SceneObject& p = newParent->gameObject();
        me.parent_ = &p;
        me.SetSceneRecursive(p.scene_);
        p.children_.Add(std::move(owned));
    } else {
        me.parent_ = nullptr;
        // An object without a parent stays in its own scene, as one of the roots.
        me.scene_->roots.Add(std::move(owned));
    }

    if (worldPositionStays) {
        if (newParent) {
            // With an unrotated parent at x = 10 and scale 2, a world x of 14 becomes a local x of
            // 2.
            localPosition_ = newParent->InverseTransformPoint(worldPos);
            localRotation_ = glm::normalize(glm::inverse(newParent->rotation()) * worldRot);
            Vector3 ps = newParent->lossyScale();
            // World scale 6 under a parent scale of 3 becomes 2; an axis the parent flattens to 0
            // gets 0 instead of a division by zero.
            localScale_ = Vector3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                                  ps.z != 0 ? worldScale.z / ps.z : 0);
        } else {
            localPosition_ = worldPos;
            localRotation_ = worldRot;
            localScale_ = worldScale;
        }
    }
    // Needed even when the local pose was kept, because the same local values give another world
    // pose under another parent.
    MarkDirty();

    std::vector<Ref<SceneObject>> changed;
    // Comes after links and pose are settled, so whatever activation sets off sees the finished
    // move. A root has no parent to switch it off, hence true.
    me.RefreshActiveInHierarchy(me.parent_ ? me.parent_->activeInHierarchy() : true, changed);
    SceneObject::ApplyActivation(changed);
}

int Transform::childCount() const { return static_cast<int>(gameObject().children_.size()); }

Transform* Transform::GetChild(int index) const {
    auto& children = gameObject().children_;
    if (index < 0 || index >= static_cast<int>(children.size())) {
        Log::Error("GetChild(" + std::to_string(index) + ") on '" + name() + "': it has " +
                   std::to_string(children.size()) + " children");
        return nullptr;
    }
    return &children.At(static_cast<std::size_t>(index))->transform();
}

// Walks one name per level: "a/b" looks for a among the direct children, then for b among a's. The
// first child with a matching name is followed, and the search does not return to a later sibling
// of the same name.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (true) {
        std::size_t slash = path.find('/');
        // Without a slash, the length is npos and head becomes the whole remaining path.
        std::string_view head = path.substr(0, slash);
        Transform* next = nullptr;
        for (auto& child : current->gameObject().children_) {
            if (child->name() == head) {
                next = &child->transform();
                break;
            }
        }
        if (!next) return nullptr;
        if (slash == std::string_view::npos) return next;
        current = next;
        path = path.substr(slash + 1);
    }
}

int Transform::GetSiblingIndex() const {
    const SceneObject& me = gameObject();
    const auto& list = me.parent_ ? me.parent_->children_ : me.scene_->roots;
    return static_cast<int>(list.IndexOf(me));
}

void Transform::SetSiblingIndex(int index) {
    SceneObject& me = gameObject();
    auto& list = me.parent_ ? me.parent_->children_ : me.scene_->roots;
    // Negative indices become 0 before the cast, which would turn them into huge positions.
    list.Move(me, static_cast<std::size_t>(std::max(index, 0)));
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

Transform& Transform::root() const {
    const SceneObject* o = &gameObject();
    while (o->parent_) o = o->parent_;
    return o->transform();
}

// An object counts as its own child here, since the walk starts at the object itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const SceneObject* o = &gameObject(); o; o = o->parent_)
        if (o == &other.gameObject()) return true;
    return false;
}

void Transform::DetachChildren() {
    // All at once, in order; children that hooks add meanwhile go in the next round.
    while (childCount() > 0) {
        // Collected first because SetParent takes entries out of children_, which must not happen
        // while looping over it. A child may be gone or have another parent when its turn comes,
        // so both are checked again.
        std::vector<Ref<Transform>> children;
        for (auto& child : gameObject().children_) children.emplace_back(child->transform());
        for (auto& child : children)
            if (Transform* t = child.Get(); t && t->parent() == this) t->SetParent(nullptr, true);
    }
}

// Writing the pose it already has changes nothing, so mirrors (physics, agents) see no change.
void Transform::localPosition(const Vector3& p) {
    if (p == localPosition_) return;
    localPosition_ = p;
    MarkDirty();
}

void Transform::localRotation(const Quaternion& q) {
    // Normalised before the comparison, as the stored value is: passing (2, 0, 0, 0) over the
    // identity counts as no change.
    const Quaternion n = glm::normalize(q);
    if (n == localRotation_) return;
    localRotation_ = n;
    MarkDirty();
}

void Transform::localScale(const Vector3& s) {
    if (s == localScale_) return;
    localScale_ = s;
    MarkDirty();
}

namespace {
std::uint64_t g_transformChanges = 0;
}  // namespace

std::uint64_t Transform::changeCount() { return g_transformChanges; }

void Transform::MarkDirty() {
    ++g_transformChanges;
    dirty_ = true;
    ++version_;
    // Goes on below nodes that are already dirty, because version_ must rise for each change, not
    // just the first since a read. Moving an object with three childless children adds 4 to the
    // global count.
    for (auto& child : gameObject().children_) child->transform().MarkDirty();
}

void Transform::Recompute() const {
    // Applied right to left: scale, then rotation, then translation.
    Matrix4x4 local = glm::translate(Matrix4x4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(Matrix4x4(1), localScale_);
    if (Transform* p = parent()) {
        // Asking the parent refreshes it first when it is dirty, so the chain is rebuilt from the
        // top down.
        world_ = p->localToWorldMatrix() * local;
        // Kept apart from the matrix, where scale is mixed into the rotation part.
        worldRotation_ = glm::normalize(p->rotation() * localRotation_);
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
    }
    dirty_ = false;
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    if (dirty_) Recompute();
    return world_;
}

Matrix4x4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

// The fourth column of the matrix is its translation.
Vector3 Transform::position() const { return Vector3(localToWorldMatrix()[3]); }

void Transform::position(const Vector3& p) {
    Transform* par = parent();
    localPosition(par ? par->InverseTransformPoint(p) : p);
}

Quaternion Transform::rotation() const {
    if (dirty_) Recompute();
    return worldRotation_;
}

void Transform::rotation(const Quaternion& q) {
    Transform* par = parent();
    // World rotation is parent times local, so the parent's inverse on the left leaves the local
    // part.
    localRotation(par ? glm::inverse(par->rotation()) * q : q);
}

Vector3 Transform::lossyScale() const {
    Transform* par = parent();
    // Multiplies axis by axis and ignores rotation. Under a parent scaled (2, 1, 1), a child of
    // scale 1 turned 90 degrees about z reports (2, 1, 1), although its own y axis is the
    // stretched one.
    return par ? par->lossyScale() * localScale_ : localScale_;
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    // One change, not two: the children are marked once.
    Transform* par = parent();
    if (!par) SetLocalPositionAndRotation(p, q);
    else SetLocalPositionAndRotation(par->InverseTransformPoint(p), glm::inverse(par->rotation()) * q);
}

void Transform::SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q) {
    const Quaternion n = glm::normalize(q);
    if (p == localPosition_ && n == localRotation_) return;
    localPosition_ = p;
    localRotation_ = n;
    MarkDirty();
}

// w = 1 lets the translation apply; the vector versions pass 0 to leave it out.
Vector3 Transform::TransformPoint(const Vector3& p) const { return Vector3(localToWorldMatrix() * Vector4(p, 1)); }

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return Vector3(glm::inverse(localToWorldMatrix()) * Vector4(p, 1));
}

Vector3 Transform::TransformVector(const Vector3& v) const { return Vector3(localToWorldMatrix() * Vector4(v, 0)); }

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    return Vector3(glm::inverse(localToWorldMatrix()) * Vector4(v, 0));
}

void Transform::Translate(const Vector3& delta, Space relativeTo) {
    position(position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& eulers, Space relativeTo) {
    Quaternion q = Euler(eulers);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (relativeTo == Space::Self) localRotation(localRotation_ * q);
    else rotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float degrees, Space relativeTo) {
    if (relativeTo == Space::Self) localRotation(localRotation_ * AngleAxis(degrees, axis));
    else rotation(AngleAxis(degrees, axis) * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    Quaternion q = AngleAxis(degrees, axis);
    // Only the offset from the point turns: around x = 1, a position at x = 3 has offset 2, and
    // 180 degrees about z puts it at x = -1.
    position(point + q * (position() - point));
    rotation(q * rotation());
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    Vector3 dir = worldPosition - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it is.
    if (SqrMagnitude(dir) < 1e-12f) return;
    rotation(LookRotation(dir, worldUp));
}

}  // namespace engine
