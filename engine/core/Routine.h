#pragma once
// Routines: C++20 coroutines owned by a Behaviour, resumed by the runtime.
//
//   engine::Routine Blink(Ref<Text> label) {
//       for (int i = 0; i < 3; ++i) {
//           co_await engine::WaitSeconds(0.5f);   // game time
//           label->enabled(!label->enabled());
//       }
//   }
//
// After each co_await only what the engine guarantees holds: the owner is
// alive and its object active. Cleanup belongs in a scope guard.
//
// g++ 12 destroys a lambda temporary inside a co_await expression twice: when a
// predicate captures anything that owns memory (shared_ptr, string, function),
// name the awaitable first: `WaitUntil done([p] {...}); co_await done;`.

#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/core/Coroutine.h"

namespace engine {

class Behaviour;
class RoutineScheduler;
struct RoutineRecord;

enum class WaitKind : std::uint8_t { None, NextFrame, GameSeconds, RealSeconds, EndOfFrame, Until, Child };

/// What a suspended routine waits for.
struct RoutineWait {
    WaitKind kind = WaitKind::None;
    int frame = 0;      ///< Frame the wait began in.
    double target = 0;  ///< Time to resume at, for the timed waits.
    std::function<bool()> predicate;
    std::uint64_t child = 0;

    /// A wait without a predicate. Field by field: replacing the whole record
    /// would move an empty function in and out, once per routine per frame.
    void Set(WaitKind k, int beganIn, double at = 0, std::uint64_t awaited = 0) {
        kind = k;
        frame = beganIn;
        target = at;
        child = awaited;
        if (predicate) predicate = nullptr;
    }
};

/// Names a started routine, for StopRoutine and for waiting on it.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    /// Whether the routine is still running.
    bool IsRunning() const;

    // Awaiting a handle waits for that routine to finish.
    bool await_ready() const noexcept { return !IsRunning(); }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) const noexcept {
        h.promise().wait.Set(WaitKind::Child, 0, 0, id);
    }
    void await_resume() const noexcept {}
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr error;
        RoutineRecord* record = nullptr;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& other) noexcept : h_(std::exchange(other.h_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(h_); }
    Handle Release() { return std::exchange(h_, {}); }

    // Awaiting a routine runs it as a child of the awaiting one and waits for its end.
    bool await_ready() const noexcept { return !h_; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    Handle h_;
};

/// Waits until the next frame's routine step.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Waits this many seconds of game time: frozen while the time scale is 0.
struct WaitSeconds {
    explicit WaitSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Waits this many seconds of real time, whatever the time scale.
struct WaitRealSeconds {
    explicit WaitRealSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Waits until the end of the current frame (after rendering).
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Waits until the predicate holds; it is tested once per frame, from the next frame on.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

/// Waits while the predicate holds; tested once per frame, from the next frame on.
struct WaitWhile {
    explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

}  // namespace engine
