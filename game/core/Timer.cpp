#include "game/core/Timer.h"

#include "engine/core/Dispatch.h"
#include "engine/core/Fields.h"
#include "engine/core/Time.h"

namespace game {

void Timer::UpdateTimer(float amount) {
    CurrentDuration_ += amount;
    if (CurrentDuration_ < _duration) return;
    // The overshoot is dropped on purpose: a restarting timer starts clean at 0.
    if (ShouldRestart_) CurrentDuration_ = 0;
    if (!OnTimerEnded) return;
    // A copy, so a callback that replaces OnTimerEnded does not pull the running one from under itself.
    auto callback = OnTimerEnded;
    engine::Guarded(nullptr, "Timer.OnTimerEnded", callback);
}

void Timer::UpdateTimer() { UpdateTimer(engine::Time::deltaTime()); }

bool Timer::CheckUpdateTimer() {
    if (TimerEnded()) return true;
    UpdateTimer(engine::Time::deltaTime());
    return false;
}

// The designer sets the duration and whether it restarts; the rest is run-time state.
ENGINE_FIELDS(Timer) {
    f.Property("Duration", &T::Duration, &T::Duration).Unit("s").Min(0);
    f.Property("ShouldRestart", &T::ShouldRestart, &T::ShouldRestart);
}

}  // namespace game
