#pragma once

#include <functional>

namespace game {

/// A countdown value object that components embed. It counts elapsed seconds
/// up towards a duration; what "running" means is up to the owner.
class Timer {
public:
    /// A timer of this many seconds, no callback, no restart.
    explicit Timer(float duration = 0) : _duration(duration) {}
    Timer(float duration, std::function<void()> onTimerEnded, bool shouldRestart)
        : ShouldRestart_(shouldRestart), _duration(duration), OnTimerEnded(std::move(onTimerEnded)) {}

    /// Seconds elapsed. [>= 0 in practice]
    float CurrentDuration() const { return CurrentDuration_; }
    void CurrentDuration(float value) { CurrentDuration_ = value; }
    /// A running mark for the owner; the timer itself never reads it.
    bool Active() const { return Active_; }
    void Active(bool value) { Active_ = value; }
    /// Whether reaching the duration sets the elapsed time back to 0.
    bool ShouldRestart() const { return ShouldRestart_; }
    void ShouldRestart(bool value) { ShouldRestart_ = value; }
    /// Seconds to count. [>= 0]
    float Duration() const { return _duration; }
    void Duration(float value) { _duration = value; }
    /// Whether the elapsed time has reached the duration.
    bool TimerEnded() const { return CurrentDuration_ >= _duration; }

    /// Changes the duration and leaves the elapsed time as it is.
    void SetDuration(float newDuration) { _duration = newDuration; }
    /// Advances by amount seconds. On reaching the duration it restarts (if it
    /// should) and raises OnTimerEnded; a timer that does not restart raises it
    /// again on every further call.
    void UpdateTimer(float amount);
    /// Advances by the frame's game time.
    void UpdateTimer();
    /// True, without advancing, once ended; otherwise advances by the frame's
    /// game time and answers false, even when that advance ended it.
    bool CheckUpdateTimer();
    void RestartTimer() { CurrentDuration_ = 0; }

private:
    float CurrentDuration_ = 0;
    bool Active_ = false;
    bool ShouldRestart_ = false;
    float _duration = 0;

public:
    /// Called each time an update finds the timer ended; may be empty.
    std::function<void()> OnTimerEnded;
};

}  // namespace game
