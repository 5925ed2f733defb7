/*
 * Forwards a component's name, tag and transform to its owning object, and hands a behaviour's
 * routines and timed calls to the current Runtime. Without a Runtime those requests do nothing and
 * return an empty result. Changes of the enabled flag pass through SyncEnabledState, which
 * compares the wanted state with the last one announced, so OnEnable and OnDisable alternate.
 */
#include "engine/core/Component.h"

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentCensus.h"
#include "engine/core/Dispatch.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Messages.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace engine {

Component::~Component() {
    if (census_)
        if (Runtime* rt = Runtime::Current()) rt->census().Remove(*this);
}

Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name(); }
void Component::name(std::string value) { owner_->name(std::move(value)); }
const std::string& Component::tag() const { return owner_->tag(); }
bool Component::CompareTag(std::string_view t) const { return owner_->CompareTag(t); }

// Runs before ~Component, so the runtime drops the behaviour while it is still listed in the
// census.
Behaviour::~Behaviour() {
    if (Runtime* rt = Runtime::Current()) rt->OnDetached(*this);
}

void Behaviour::enabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    SyncEnabledState();
}

bool Behaviour::isActiveAndEnabled() const { return enabled_ && gameObject().activeInHierarchy(); }

void Behaviour::SyncEnabledState() {
    bool want = awoken_ && enabled_ && gameObject().activeInHierarchy() && !destroyedHookRun_;
    if (want == enableState_) return;
    // Set before the hook runs, because the hook may re-enter: if OnEnable calls enabled(false),
    // the nested call sees true here and runs OnDisable. Set afterwards, that call would find
    // nothing to change.
    enableState_ = want;
    if (Runtime* rt = Runtime::Current()) rt->RefreshRunnable(*this);
    if (want) Guarded(this, "OnEnable", [this] { OnEnable(); });
    else Guarded(this, "OnDisable", [this] { OnDisable(); });
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    Runtime* rt = Runtime::Current();
    if (!rt) return {};
    // Only the object's activity counts; a disabled behaviour on an active object may still start
    // routines.
    if (!gameObject().activeInHierarchy()) {
        Log::Error("Routine couldn't be started because the game object '" + name() + "' is inactive!");
        return {};
    }
    return rt->routines().Start(*this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineHandle handle) {
    if (Runtime* rt = Runtime::Current(); rt && handle) rt->routines().Stop(handle.id);
}

void Behaviour::StopAllRoutines() {
    if (Runtime* rt = Runtime::Current()) rt->routines().StopAll(*this);
}

void Behaviour::Invoke(std::string operation, float seconds) {
    Runtime* rt = Runtime::Current();
    if (!rt) return;
    // Checked now, so an undeclared name is logged at the call and not after the delay.
    if (!Messages::Has(*this, operation)) {
        Log::Error("Invoke: " + std::string(TypeName()) + " on '" + name() + "' declares no operation '" + operation +
                   "'");
        return;
    }
    // The scheduler gets an absolute game time: 1.5 seconds asked for at time 12 is passed as
    // 13.5.
    rt->routines().Invoke(*this, std::move(operation), rt->time().time + seconds);
}

void Behaviour::CancelInvoke() {
    if (Runtime* rt = Runtime::Current()) rt->routines().CancelInvoke(*this, {}, true);
}

void Behaviour::CancelInvoke(std::string_view operation) {
    if (Runtime* rt = Runtime::Current()) rt->routines().CancelInvoke(*this, operation, false);
}

bool Behaviour::IsInvoking(std::string_view operation) const {
    Runtime* rt = Runtime::Current();
    return rt && rt->routines().IsInvoking(*this, operation);
}

ENGINE_FIELDS(Behaviour) { f.Property("enabled", &T::enabled, &T::enabled); }

}  // namespace engine
