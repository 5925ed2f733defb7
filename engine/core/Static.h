#pragma once
// Static state of the game returns to its first value whenever a new Runtime
// is made, so every test and every run starts clean.

#include <functional>
#include <utility>

namespace engine {

/// Registers a reset run by every new Runtime; returns true so it can seed a static.
bool OnRuntimeReset(std::function<void()> reset);
/// Runs every registered reset (the Runtime constructor calls it).
void ResetStatics();

/// A static value that goes back to its initial value with each new runtime.
template <typename T>
class StaticValue {
public:
    explicit StaticValue(T initial = T{}) : initial_(initial), value_(std::move(initial)) {
        OnRuntimeReset([this] { value_ = initial_; });
    }
    StaticValue(const StaticValue&) = delete;
    StaticValue& operator=(const StaticValue&) = delete;

    T& get() { return value_; }
    const T& get() const { return value_; }
    operator T&() { return value_; }
    operator const T&() const { return value_; }
    StaticValue& operator=(T v) {
        value_ = std::move(v);
        return *this;
    }
    T* operator->() { return &value_; }

private:
    T initial_;
    T value_;
};

/// A static that is rebuilt from scratch (default-constructed) with each new runtime.
template <typename T>
class StaticObject {
public:
    StaticObject() {
        OnRuntimeReset([this] {
            value_.~T();
            new (&value_) T();
        });
    }
    StaticObject(const StaticObject&) = delete;
    StaticObject& operator=(const StaticObject&) = delete;
    T& get() { return value_; }
    T* operator->() { return &value_; }
    T& operator*() { return value_; }

private:
    T value_{};
};

}  // namespace engine
