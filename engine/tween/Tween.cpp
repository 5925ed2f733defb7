/*
 * Turns calls on weak handles into changes to the records held by the tween service. A handle
 * carries just an id, looked up afresh by each call that needs the record, so a handle may outlive
 * its tween and its setters then do nothing. Setters write the fields read on every step into the
 * record and the rarer ones into its extras. Sequence calls pass their ids on unresolved, and the
 * service checks them and reports misuse. Making a tween needs a running runtime; kills and
 * queries simply answer zero or false without one.
 */
#include "engine/tween/Tween.h"

#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/tween/TweenService.h"

namespace engine {

namespace {

// Id 0 is the empty handle: the service never gives it to a record. The pointer is for use within
// the current call, because a dead record's slot is later given to another tween.
TweenRecord* Live(std::uint64_t id) {
    if (id == 0) return nullptr;
    TweenService* s = TweenService::Current();
    return s ? s->Find(id) : nullptr;
}

// Only for a record Live has just returned.
TweenService& TheService() { return *TweenService::Current(); }
TweenExtras& Extras(const TweenRecord& r) { return TheService().Extras(r); }

// Settings that shape a nested tween's place on the timeline are read when it is added.
bool Shapeable(const TweenRecord& r, std::string_view op) {
    // AddTween copies the length and delay into the timeline item once. A one-second tween
    // appended with 2 loops takes 2 seconds there, and raising it to 3 loops afterwards would
    // leave the item at 2.
    if (r.nested) {
        Log::Warning(std::string(op) + ": the " + TheService().Describe(r) +
                     " already belongs to a sequence; set it before adding it");
        return false;
    }
    return true;
}

// The frame step passes over nested records before it looks at their paused flag, so pausing one
// would change nothing; the sequence moves it.
bool TopLevel(const TweenRecord& r, std::string_view op) {
    if (r.nested) {
        Log::Warning(std::string(op) + ": the " + TheService().Describe(r) +
                     " belongs to a sequence, which plays it; control the sequence instead");
        return false;
    }
    return true;
}

}  // namespace

bool TweenHandle::IsActive() const { return Live(id_) != nullptr; }

bool TweenHandle::IsPlaying() const {
    TweenRecord* r = Live(id_);
    // Reads the paused flag alone, so a tween still waiting out its delay counts as playing.
    return r && !r->paused;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (TweenRecord* r = Live(id_)) r->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    if (TweenRecord* r = Live(id_); r && Shapeable(*r, "TweenHandle.SetLoops")) {
        // Zero becomes 1 and every negative count becomes -1, so -5 is stored as -1. The service
        // takes any count below zero as endless and multiplies the others by the duration.
        r->loops = loops == 0 ? 1 : loops < 0 ? -1 : loops;
        r->loopType = type;
    }
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (TweenRecord* r = Live(id_); r && Shapeable(*r, "TweenHandle.SetDelay")) {
        // The delay is consumed before the tween starts and is not looked at again, so a later
        // change would have no effect.
        if (r->started) {
            Log::Warning("TweenHandle.SetDelay: the " + TheService().Describe(*r) + " has already started");
        } else if (!(seconds >= 0)) {
            Log::Warning("TweenHandle.SetDelay: the delay is negative or not a number; it stays " +
                         std::to_string(Extras(*r).delay));
        } else {
            Extras(*r).delay = seconds;
        }
    }
    return *this;
}

TweenHandle& TweenHandle::SetUpdate(bool independentUpdate) {
    // The step reads this each frame, so a change applies from the next step. A nested tween moves
    // on the clock of the outermost sequence.
    if (TweenRecord* r = Live(id_)) r->independent = independentUpdate;
    return *this;
}

TweenHandle& TweenHandle::SetTarget(Object& target) {
    if (TweenRecord* r = Live(id_)) {
        Extras(*r).target = Ref<Object>(target);
        // Stays true after the object is gone. That is how the step tells a tween whose target
        // died, which must go, from one that never had a target.
        r->hasTarget = true;
    }
    return *this;
}

TweenHandle& TweenHandle::OnUpdate(std::function<void()> callback) {
    if (TweenRecord* r = Live(id_)) {
        // Taken before the move, which leaves the callback in an unspecified state. The flag
        // spares the step a look into the extras, and an empty function clears it.
        r->hasOnUpdate = static_cast<bool>(callback);
        Extras(*r).onUpdate = std::move(callback);
    }
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    // Needs no flag beside it: the callback is looked up once, when the tween ends.
    if (TweenRecord* r = Live(id_)) Extras(*r).onComplete = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::OnStepComplete(std::function<void()> callback) {
    if (TweenRecord* r = Live(id_)) {
        r->hasOnStepComplete = static_cast<bool>(callback);
        Extras(*r).onStepComplete = std::move(callback);
    }
    return *this;
}

TweenHandle& TweenHandle::OnKill(std::function<void()> callback) {
    if (TweenRecord* r = Live(id_)) Extras(*r).onKill = std::move(callback);
    return *this;
}

void TweenHandle::Kill(bool complete) {
    if (TweenRecord* r = Live(id_)) TweenService::Current()->Kill(*r, complete);
}

void TweenHandle::Complete() {
    if (TweenRecord* r = Live(id_)) TweenService::Current()->Complete(*r);
}

void TweenHandle::Pause() {
    if (TweenRecord* r = Live(id_); r && TopLevel(*r, "TweenHandle.Pause")) r->paused = true;
}

void TweenHandle::Play() {
    if (TweenRecord* r = Live(id_); r && TopLevel(*r, "TweenHandle.Play")) r->paused = false;
}

float TweenHandle::Duration(bool includeLoops) const {
    TweenRecord* r = Live(id_);
    if (!r) return 0;
    // An endless tween gives infinity here when loops are included.
    return static_cast<float>(includeLoops ? TweenService::FullDuration(*r) : r->duration);
}

float TweenHandle::Elapsed(bool includeLoops) const {
    TweenRecord* r = Live(id_);
    if (!r) return 0;
    if (includeLoops || r->duration <= 0) return static_cast<float>(r->position);
    // Time within the current cycle: with a duration of 2, position 5 and 2 completed cycles, this
    // is 5 - 2 * 2 = 1.
    const double inCycle = r->position - r->duration * r->completedCycles;
    return static_cast<float>(inCycle < 0 ? r->position : inCycle);
}

Sequence& Sequence::Append(TweenHandle tween) {
    // The service ignores the call when this sequence is dead, but logs an error when the added
    // tween is. Returning the sequence in every case keeps a chain of calls going.
    if (TweenService* s = TweenService::Current())
        s->AddTween(id_, tween.id(), TweenService::Placement::Append, 0, "Sequence.Append");
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (TweenService* s = TweenService::Current()) s->AddInterval(id_, seconds, false, "Sequence.AppendInterval");
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    // With the append flag true, the position argument of 0 is not used.
    if (TweenService* s = TweenService::Current())
        s->AddCallback(id_, std::move(callback), true, 0, "Sequence.AppendCallback");
    return *this;
}

Sequence& Sequence::Join(TweenHandle tween) {
    if (TweenService* s = TweenService::Current())
        s->AddTween(id_, tween.id(), TweenService::Placement::Join, 0, "Sequence.Join");
    return *this;
}

Sequence& Sequence::Insert(float atPosition, TweenHandle tween) {
    // A position below zero is moved to 0 by the service. The tween's own delay is then added to
    // it.
    if (TweenService* s = TweenService::Current())
        s->AddTween(id_, tween.id(), TweenService::Placement::Insert, atPosition, "Sequence.Insert");
    return *this;
}

Sequence& Sequence::InsertCallback(float atPosition, std::function<void()> callback) {
    if (TweenService* s = TweenService::Current())
        s->AddCallback(id_, std::move(callback), false, atPosition, "Sequence.InsertCallback");
    return *this;
}

Sequence& Sequence::Prepend(TweenHandle tween) {
    if (TweenService* s = TweenService::Current())
        s->AddTween(id_, tween.id(), TweenService::Placement::Prepend, 0, "Sequence.Prepend");
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (TweenService* s = TweenService::Current()) s->AddInterval(id_, seconds, true, "Sequence.PrependInterval");
    return *this;
}

namespace {
// Shared by the five To overloads, which differ in their value type. The getter is not called
// here: the start value is read when the tween starts, after any delay.
template <typename T>
TweenHandle MakeTween(std::function<T()> getter, std::function<void(T)> setter, const T& endValue, float duration) {
    TweenService* s = TweenService::Require("Tween.To");
    // The missing runtime has been logged by now. The empty handle lets chained setters run on
    // without effect.
    if (!s) return TweenHandle{};
    return TweenHandle(s->Create<T>(std::move(getter), std::move(setter), endValue, duration));
}
}  // namespace

TweenHandle Tween::To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                      float duration) {
    return MakeTween<float>(std::move(getter), std::move(setter), endValue, duration);
}

TweenHandle Tween::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 endValue,
                      float duration) {
    return MakeTween<Vector2>(std::move(getter), std::move(setter), endValue, duration);
}

TweenHandle Tween::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue,
                      float duration) {
    return MakeTween<Vector3>(std::move(getter), std::move(setter), endValue, duration);
}

TweenHandle Tween::To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue,
                      float duration) {
    return MakeTween<Color>(std::move(getter), std::move(setter), endValue, duration);
}

TweenHandle Tween::To(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter, Quaternion endValue,
                      float duration) {
    return MakeTween<Quaternion>(std::move(getter), std::move(setter), endValue, duration);
}

Sequence Tween::MakeSequence() {
    TweenService* s = TweenService::Require("Tween.MakeSequence");
    return s ? Sequence(s->CreateSequence()) : Sequence{};
}

int Tween::Kill(const Object& target, bool complete) {
    TweenService* s = TweenService::Current();
    return s ? s->KillTarget(target, complete) : 0;
}

int Tween::KillAll(bool complete) {
    // Nested tweens end with their sequence and are not counted, so a sequence of three tweens
    // adds 1.
    TweenService* s = TweenService::Current();
    return s ? s->KillAll(complete) : 0;
}

bool Tween::IsTweening(const Object& target) {
    TweenService* s = TweenService::Current();
    return s && s->IsTweening(target);
}

int Tween::TotalActiveTweens() {
    TweenService* s = TweenService::Current();
    return s ? s->ActiveCount() : 0;
}

}  // namespace engine
