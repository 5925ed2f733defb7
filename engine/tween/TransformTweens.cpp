// Tweens of a transform's pose. Each is bound to the transform, so it dies
// silently with its object and Tween::Kill(transform) finds it.
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenService.h"

namespace engine {

namespace {

// The common path of the tweens here: it finds the service, creates the tween and binds it to the
// transform. Callers name T themselves, since it can't be deduced from a lambda passed as
// std::function. resolveEnd stays empty unless the end value can only be known at the start.
template <typename T>
TweenHandle Bound(Transform& t, std::function<T()> getter, std::function<void(T)> setter, const T& endValue,
                  float duration, std::function<T()> resolveEnd = {}) {
    TweenService* s = TweenService::Require("Transform tween");
    // Without a service nothing is created, the transform is left alone and the caller gets an
    // empty handle.
    if (!s) return TweenHandle{};
    TweenHandle h(s->Create<T>(std::move(getter), std::move(setter), endValue, duration, std::move(resolveEnd)));
    // Bound before the handle is returned, so no caller ever holds an unbound transform tween.
    h.SetTarget(t);
    return h;
}

// Tweens of one axis: each write keeps the other axes as they stand, so tweens of different axes combine.
TweenHandle WorldAxis(Transform& t, int axis, float endValue, float duration) {
    Ref<Transform> ref(t);
    return Bound<float>(
        t, [ref, axis] { return ref->position()[axis]; },
        [ref, axis](float v) {
            // Read again at each write: if a Z tween has just moved z to 5, an X tween at 3 writes
            // (3, y, 5) and not the z it began with.
            Vector3 p = ref->position();
            p[axis] = v;
            ref->position(p);
        },
        endValue, duration);
}

}  // namespace

TweenHandle DOMove(Transform& t, const Vector3& endValue, float duration) {
    // The callbacks outlive this call, so they carry their own copy of the Ref.
    Ref<Transform> ref(t);
    // Writes all three axes at each step, so it overwrites what an axis tween running on the same
    // transform has set.
    return Bound<Vector3>(
        t, [ref] { return ref->position(); }, [ref](Vector3 v) { ref->position(v); }, endValue, duration);
}

TweenHandle DOMoveX(Transform& t, float endValue, float duration) { return WorldAxis(t, 0, endValue, duration); }
TweenHandle DOMoveY(Transform& t, float endValue, float duration) { return WorldAxis(t, 1, endValue, duration); }
TweenHandle DOMoveZ(Transform& t, float endValue, float duration) { return WorldAxis(t, 2, endValue, duration); }

TweenHandle DOLocalMove(Transform& t, const Vector3& endValue, float duration) {
    Ref<Transform> ref(t);
    return Bound<Vector3>(
        t, [ref] { return ref->localPosition(); }, [ref](Vector3 v) { ref->localPosition(v); }, endValue, duration);
}

// Like the world axis tweens but in the parent's space: only y is replaced, and local x and z are
// read afresh at each step.
TweenHandle DOLocalMoveY(Transform& t, float endValue, float duration) {
    Ref<Transform> ref(t);
    return Bound<float>(
        t, [ref] { return ref->localPosition().y; },
        [ref](float v) {
            Vector3 p = ref->localPosition();
            p.y = v;
            ref->localPosition(p);
        },
        endValue, duration);
}

// The angles become one quaternion before the tween is made, so it aims at an orientation and
// doesn't count whole turns.
TweenHandle DORotate(Transform& t, const Vector3& endEuler, float duration) {
    return DORotateQuaternion(t, Euler(endEuler), duration);
}

TweenHandle DORotateQuaternion(Transform& t, const Quaternion& endValue, float duration) {
    Ref<Transform> ref(t);
    return Bound<Quaternion>(
        t, [ref] { return ref->rotation(); }, [ref](Quaternion q) { ref->rotation(q); }, endValue, duration);
}

// The same conversion as DORotate, but it reads and writes the rotation relative to the parent.
TweenHandle DOLocalRotate(Transform& t, const Vector3& endEuler, float duration) {
    Ref<Transform> ref(t);
    return Bound<Quaternion>(
        t, [ref] { return ref->localRotation(); }, [ref](Quaternion q) { ref->localRotation(q); }, Euler(endEuler),
        duration);
}

// The current rotation passed as the end value only fills the argument; the last lambda supplies
// the real one. The point is copied, so a target that moves later isn't followed.
TweenHandle DOLookAt(Transform& t, const Vector3& towards, float duration, const Vector3& up) {
    Ref<Transform> ref(t);
    // The facing is worked out when the tween starts, from where the transform is then.
    return Bound<Quaternion>(
        t, [ref] { return ref->rotation(); }, [ref](Quaternion q) { ref->rotation(q); }, t.rotation(), duration,
        [ref, towards, up] {
            const Vector3 dir = towards - ref->position();
            // Closer than 1e-6 units there is no usable direction to face, so the rotation stays
            // as it is. The limit is squared to match: a distance of 1e-7 gives 1e-14, below
            // 1e-12.
            return SqrMagnitude(dir) < 1e-12f ? ref->rotation() : LookRotation(dir, up);
        });
}

// Scales relative to the parent, through localScale.
TweenHandle DOScale(Transform& t, const Vector3& endValue, float duration) {
    Ref<Transform> ref(t);
    return Bound<Vector3>(
        t, [ref] { return ref->localScale(); }, [ref](Vector3 v) { ref->localScale(v); }, endValue, duration);
}

// One number for all three axes, so an uneven scale ends up uniform.
TweenHandle DOScale(Transform& t, float endValue, float duration) { return DOScale(t, Vector3(endValue), duration); }

}  // namespace engine
