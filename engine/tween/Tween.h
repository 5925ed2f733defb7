#pragma once
// Tweens: values animated over time by easing curves, as game code expects of
// a tweening library. A tween runs on game time unless set to real time; its
// callbacks run through the fault-isolating dispatcher; a tween bound to a
// target object dies silently when that object is destroyed.
//
//   Tween::To([&] { return volume; }, [&](float v) { volume = v; }, 0.0f, 1.5f)
//       .SetTarget(*this)
//       .OnComplete([this] { Stop(); });

#include <cstdint>
#include <functional>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"

namespace engine {

class Transform;

enum class Ease : std::uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

/// Eased progress for t in [0, 1].
float Evaluate(Ease ease, float t);

enum class LoopType : std::uint8_t {
    Restart,  ///< Each cycle starts again from the start value.
    Yoyo,     ///< Cycles go back and forth.
};

/// A weak handle to a tween or a sequence; every call on a dead handle is a no-op.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::uint64_t id) : id_(id) {}

    /// Alive: not yet completed (for a non-looping tween) nor killed.
    bool IsActive() const;
    bool IsPlaying() const;
    std::uint64_t id() const { return id_; }
    explicit operator bool() const { return IsActive(); }

    TweenHandle& SetEase(Ease ease);
    /// Number of cycles; -1 loops forever.
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
    TweenHandle& SetDelay(float seconds);
    /// true: advance on real time, ignoring the time scale.
    TweenHandle& SetUpdate(bool independentUpdate);
    /// Binds the tween to an object: it dies silently with it, and Tween::Kill(target) finds it.
    TweenHandle& SetTarget(Object& target);
    TweenHandle& OnUpdate(std::function<void()> callback);
    TweenHandle& OnComplete(std::function<void()> callback);
    /// After each cycle of a looping tween (and at the end of a non-looping one).
    TweenHandle& OnStepComplete(std::function<void()> callback);
    TweenHandle& OnKill(std::function<void()> callback);

    /// Stops the tween; with complete, jumps it to its end value and runs OnComplete first.
    void Kill(bool complete = false);
    /// Jumps to the end (of the last cycle) and runs OnComplete; infinite loops jump to the end of the current cycle.
    void Complete();
    void Pause();
    void Play();
    float Duration(bool includeLoops = true) const;
    float Elapsed(bool includeLoops = true) const;

protected:
    std::uint64_t id_ = 0;
};

using Tweener = TweenHandle;

/// A timeline of tweens, intervals and callbacks.
class Sequence : public TweenHandle {
public:
    Sequence() = default;
    explicit Sequence(std::uint64_t id) : TweenHandle(id) {}

    /// Adds at the end of the timeline.
    Sequence& Append(TweenHandle tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    /// Adds at the start of the last appended item.
    Sequence& Join(TweenHandle tween);
    Sequence& Insert(float atPosition, TweenHandle tween);
    Sequence& InsertCallback(float atPosition, std::function<void()> callback);
    Sequence& Prepend(TweenHandle tween);
    Sequence& PrependInterval(float seconds);
};

class Tween {
public:
    static TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                          float duration);
    static TweenHandle To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 endValue,
                          float duration);
    static TweenHandle To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue,
                          float duration);
    static TweenHandle To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue,
                          float duration);
    static TweenHandle To(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
                          Quaternion endValue, float duration);
    static Sequence MakeSequence();
    /// Kills every tween bound to the target; returns how many.
    static int Kill(const Object& target, bool complete = false);
    static int KillAll(bool complete = false);
    static bool IsTweening(const Object& target);
    /// Live tweens and sequences.
    static int TotalActiveTweens();
};

// Transform tweens, bound to the transform.
TweenHandle DOMove(Transform& t, const Vector3& endValue, float duration);
TweenHandle DOMoveX(Transform& t, float endValue, float duration);
TweenHandle DOMoveY(Transform& t, float endValue, float duration);
TweenHandle DOMoveZ(Transform& t, float endValue, float duration);
TweenHandle DOLocalMove(Transform& t, const Vector3& endValue, float duration);
TweenHandle DOLocalMoveY(Transform& t, float endValue, float duration);
TweenHandle DORotate(Transform& t, const Vector3& endEuler, float duration);
TweenHandle DORotateQuaternion(Transform& t, const Quaternion& endValue, float duration);
TweenHandle DOLocalRotate(Transform& t, const Vector3& endEuler, float duration);
/// Turns the transform to face a world point.
TweenHandle DOLookAt(Transform& t, const Vector3& towards, float duration, const Vector3& up = kVectorUp);
TweenHandle DOScale(Transform& t, const Vector3& endValue, float duration);
TweenHandle DOScale(Transform& t, float endValue, float duration);

}  // namespace engine
