#include "game/interaction/DoorBehavior.h"

#include "engine/core/Fields.h"

namespace game {

ENGINE_MESSAGES(DoorBehavior) {
    m.Op("Open", &DoorBehavior::Open)
        .Op("Close", &DoorBehavior::Close)
        .Op("DelayOpen", &DoorBehavior::DelayOpen)
        .Op("DelayClose", &DoorBehavior::DelayClose)
        .Op("OnOpenFinished", &DoorBehavior::OnOpenFinished)
        .Op("OnClosedFinished", &DoorBehavior::OnClosedFinished);
}

void DoorBehavior::Start() {
    engine::Animator* animator = anim.Get();
    if (!animator) {
        engine::Log::Error("DoorBehavior on '" + name() + "': no anim is set, so the door is never seen to move");
        return;
    }
    // At the end of the closing clip, so its end event does not fire at level start.
    animator->Play(closedStateName, -1, 1);
}

void DoorBehavior::Open() {
    if (!isOpen_) OnToggle.Invoke();
    isOpen_ = true;
    ShowState(true);
}

void DoorBehavior::Close() {
    if (isOpen_) OnToggle.Invoke();
    isOpen_ = false;
    ShowState(false);
}

void DoorBehavior::ShowState(bool open) {
    if (engine::Animator* animator = anim.Get()) animator->SetBool(openString, open);
    else
        engine::Log::Error("DoorBehavior on '" + name() + "': no anim is set, so the door is not seen to " +
                           (open ? "open" : "close"));
}

void DoorBehavior::DelayOpen(float waitVal) { StartRoutine(DelayedToggle(true, waitVal)); }

void DoorBehavior::DelayClose(float waitVal) { StartRoutine(DelayedToggle(false, waitVal)); }

engine::Routine DoorBehavior::DelayedToggle(bool toggleVal, float waitVal) {
    co_await engine::WaitSeconds(waitVal);  // game time: a paused game holds the door
    toggleVal ? Open() : Close();
}

// The animation lags the logical state: a finish that arrives after the door was told otherwise is stale.
void DoorBehavior::OnOpenFinished() {
    if (isOpen_) OnOpen.Invoke();
}

void DoorBehavior::OnClosedFinished() {
    if (!isOpen_) OnClose.Invoke();
}

ENGINE_FIELDS(DoorBehavior) {
    f.Field("OnOpen", &T::OnOpen);
    f.Field("OnClose", &T::OnClose);
    f.Field("OnToggle", &T::OnToggle);
    f.Field("anim", &T::anim);
    f.Field("openString", &T::openString);
    f.Field("closedStateName", &T::closedStateName);
}

}  // namespace game
