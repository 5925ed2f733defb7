/*
 * Serves game code the time, cursor and screen values that the current Runtime holds. Apart from
 * the constant dpi, each call looks the runtime up afresh; without one, getters return a fixed
 * neutral value and setters do nothing.
 */
#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/Platform.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {
TimeState* State() {
    Runtime* rt = Runtime::Current();
    return rt ? &rt->time() : nullptr;
}
}  // namespace

float Time::deltaTime() {
    auto* t = State();
    if (!t) return 0;
    // Code that scales by deltaTime therefore advances by 0.02 s per fixed step by default,
    // whatever the frame took.
    return t->inFixedStep ? t->fixedDeltaTime : t->deltaTime;
}
float Time::unscaledDeltaTime() { return State() ? State()->unscaledDeltaTime : 0; }
float Time::timeScale() { return State() ? State()->timeScale : 1; }
void Time::timeScale(float value) {
    // A negative scale is stored as 0: game time can stop but not run backwards.
    if (auto* t = State()) t->timeScale = std::max(0.0f, value);
}
// Narrowed from double: at 262144 s neighbouring floats are already 0.03125 s apart, so long runs
// need timeAsDouble.
float Time::time() { return State() ? static_cast<float>(State()->time) : 0; }
float Time::unscaledTime() { return State() ? static_cast<float>(State()->unscaledTime) : 0; }
double Time::timeAsDouble() { return State() ? State()->time : 0; }
double Time::unscaledTimeAsDouble() { return State() ? State()->unscaledTime : 0; }
float Time::fixedDeltaTime() { return State() ? State()->fixedDeltaTime : 0.02f; }
void Time::fixedDeltaTime(float value) {
    // The floor keeps the step above zero.
    if (auto* t = State()) t->fixedDeltaTime = std::max(0.0001f, value);
}
int Time::frameCount() { return State() ? State()->frameCount : 0; }

bool Cursor::visible() { return Runtime::Current() ? Runtime::Current()->cursorVisible : true; }
void Cursor::visible(bool value) {
    if (Runtime* rt = Runtime::Current()) rt->cursorVisible = value;
}
CursorLockMode Cursor::lockState() {
    return Runtime::Current() ? Runtime::Current()->cursorLock : CursorLockMode::None;
}
void Cursor::lockState(CursorLockMode mode) {
    if (Runtime* rt = Runtime::Current()) rt->cursorLock = mode;
}

int Screen::width() { return Runtime::Current() ? Runtime::Current()->screenWidth : 0; }
int Screen::height() { return Runtime::Current() ? Runtime::Current()->screenHeight : 0; }
float Screen::dpi() { return 160.0f; }
void Screen::SetResolution(int w, int h) {
    if (Runtime* rt = Runtime::Current()) {
        // At least 1 by 1, so an aspect ratio never divides by zero.
        rt->screenWidth = std::max(1, w);
        rt->screenHeight = std::max(1, h);
    }
}

}  // namespace engine
