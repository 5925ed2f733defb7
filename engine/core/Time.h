#pragma once

namespace engine {

/// The frame's time snapshot, kept by the runtime.
struct TimeState {
    float deltaTime = 0;                   ///< Game seconds of this frame (real delta x timeScale).
    float unscaledDeltaTime = 0;           ///< Real seconds of this frame, clamped to maximumDeltaTime.
    float timeScale = 1;                   ///< [>= 0]; 0 freezes game time.
    float fixedDeltaTime = 0.02f;          ///< Seconds of one physics step.
    float maximumDeltaTime = 1.0f / 3.0f;  ///< Longest real step one frame may take, seconds.
    double time = 0;                       ///< Game seconds since the runtime began, accumulated in double.
    double unscaledTime = 0;               ///< Real seconds since the runtime began.
    double fixedTime = 0;                  ///< Game time of the last fixed step.
    int frameCount = 0;                    ///< Frames begun so far.
    bool inFixedStep = false;
    double fixedAccumulator = 0;
};

/// Static view of the current runtime's time, as game code reads it.
class Time {
public:
    /// Inside FixedUpdate this is the fixed step.
    static float deltaTime();
    static float unscaledDeltaTime();
    static float timeScale();
    static void timeScale(float value);
    static float time();
    static float unscaledTime();
    static double timeAsDouble();
    static double unscaledTimeAsDouble();
    static float fixedDeltaTime();
    static void fixedDeltaTime(float value);
    static int frameCount();
};

}  // namespace engine
