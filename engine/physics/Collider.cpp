/*
 * Ties a collider's life to the physics world. Enabling adds it, disabling removes it, and a
 * changed shape is rebuilt in place; a nonzero bodyId_ marks it as being in the world.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider::~Collider() {
    if (bodyId_ != 0)
        if (PhysicsWorld* w = PhysicsWorld::Active()) w->Remove(*this, true);
}

void Collider::isTrigger(bool value) {
    if (isTrigger_ == value) return;
    isTrigger_ = value;
    ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
    auto* rb = GetComponent<Rigidbody>();
    return rb && rb->isActiveAndEnabled() ? rb : nullptr;
}

Bounds Collider::bounds() const {
    PhysicsWorld* w = PhysicsWorld::Active();
    return w && bodyId_ ? w->BoundsOf(*this) : Bounds{};
}

void Collider::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Get()) w->Add(*this);
}

void Collider::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Active()) w->Remove(*this);
    // Cleared even when no world is active, so the destructor does not remove the collider a
    // second time.
    bodyId_ = 0;
}

bool Collider::inWorld() const { return bodyId_ != 0 && PhysicsWorld::Active(); }

void Collider::ShapeChanged() {
    // Outside the world a setter only stores its value.
    if (bodyId_ == 0) return;
    if (PhysicsWorld* w = PhysicsWorld::Active()) w->Rebuild(*this);
}

ENGINE_FIELDS(Collider) { f.Property("isTrigger", &T::isTrigger, &T::isTrigger); }

}  // namespace engine
