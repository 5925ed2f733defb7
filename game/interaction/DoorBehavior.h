#pragma once

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"

namespace game {

/// An animated door. The component keeps the logical open state; the animator
/// (one bool parameter) shows it and reports through animation events when an
/// opening or closing has finished.
class DoorBehavior : public engine::Behaviour {
    ENGINE_TYPE(DoorBehavior)
public:
    /// The logical state; only the door writes it.
    bool IsOpen() const { return isOpen_; }
    /// Runs when the opening animation has finished and the door is still open.
    engine::ActionList OnOpen;
    /// Runs when the closing animation has finished and the door is still closed.
    engine::ActionList OnClose;
    /// Runs when Open or Close changes the logical state, before the change.
    engine::ActionList OnToggle;
    /// The door's animator.
    engine::Ref<engine::Animator> anim;
    /// The animator's bool parameter that carries the open state.
    std::string openString = "open";
    /// The animator state of the closed door.
    std::string closedStateName = "door_close";

    /// Shows the door closed, whatever the animator's entry state.
    void Start() override;

    void Open();
    void Close();
    /// Opens after waitVal seconds of game time; earlier delayed toggles keep running. [>= 0]
    void DelayOpen(float waitVal);
    /// Closes after waitVal seconds of game time; earlier delayed toggles keep running. [>= 0]
    void DelayClose(float waitVal);
    /// The opening clip's end event: runs OnOpen if the door is still open.
    void OnOpenFinished();
    /// The closing clip's end event: runs OnClose if the door is still closed.
    void OnClosedFinished();

private:
    engine::Routine DelayedToggle(bool toggleVal, float waitVal);
    void ShowState(bool open);

    bool isOpen_ = false;
};

}  // namespace game
