#pragma once
// Where a frame's time goes. The frame's phases are always measured when the
// profiler is on (one clock read per phase, checked at run time, so
// `crawlspace --profile` works from the default build); the fine zones inside
// them (physics step and queries, crowd, animators, pointer ray casts) are
// compiled in only with CRAWLSPACE_PROFILE, so a release pays nothing for them.

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#ifndef CRAWLSPACE_PROFILE
#define CRAWLSPACE_PROFILE 0
#endif

namespace engine {

/// The frame's phases as the profiler splits it, in frame order; together they are the whole frame.
enum class ProfilePhase : std::uint8_t {
    Input,      ///< Time, the input latch and pointer events.
    FixedStep,  ///< FixedUpdate and the physics steps.
    Update,     ///< Start and Update.
    Routines,   ///< Routines and delayed invocations.
    Tweens,
    Scenes,      ///< Scene loads and unloads.
    Navigation,  ///< Agents and the crowd.
    Animation,   ///< Animators.
    Audio,
    LateUpdate,
    Render,
    EndOfFrame,  ///< End-of-frame routines and destruction.
};
constexpr int kProfilePhaseCount = static_cast<int>(ProfilePhase::EndOfFrame) + 1;
std::string_view ProfilePhaseName(ProfilePhase phase);

/// Accumulates, frame by frame, each phase's time and each fine zone's time.
/// Off until enabled; while off every call returns at once.
class ProfileSink {
public:
    using Clock = std::chrono::steady_clock;

    void Enable(bool on) { enabled_ = on; }
    bool enabled() const { return enabled_; }

    void BeginFrame();
    /// Closes the running phase at now and opens the next.
    void EndPhase(ProfilePhase phase);
    void EndFrame();
    /// Adds seconds to a fine zone of the current frame (a static name).
    void AddZone(const char* name, double seconds);

    struct Row {
        std::string name;
        double share = 0;     ///< Of all frames' time, in percent.
        double medianMs = 0;  ///< Per frame.
        double worstMs = 0;
        long long calls = 0;  ///< Zones only.
    };
    int frames() const { return static_cast<int>(frames_.size()); }
    /// One row per phase in frame order (shares add up to 100), then the frame itself.
    std::vector<Row> PhaseRows() const;
    /// One row per fine zone, by name; shares are of the whole frame.
    std::vector<Row> ZoneRows() const;
    /// The table `--profile` prints.
    std::string Table() const;
    void Clear();

private:
    struct Frame {
        std::array<float, kProfilePhaseCount> phaseMs{};
        double frameMs = 0;  // the sum of the phases
    };
    struct Zone {
        const char* name;
        std::vector<float> frameMs;  // per frame, 0 where it did not run
        long long calls = 0;
    };
    bool enabled_ = false;
    bool inFrame_ = false;
    Clock::time_point frameStart_{}, phaseStart_{};
    Frame current_{};
    std::vector<Frame> frames_;
    std::vector<Zone> zones_;
};

/// Times its scope into a fine zone of the current runtime's profiler.
class ProfileZone {
public:
    explicit ProfileZone(const char* name);
    ~ProfileZone();
    ProfileZone(const ProfileZone&) = delete;
    ProfileZone& operator=(const ProfileZone&) = delete;

private:
    const char* name_;
    ProfileSink* sink_;
    ProfileSink::Clock::time_point start_;
};

}  // namespace engine

#define ENGINE_PROFILE_CONCAT2(a, b) a##b
#define ENGINE_PROFILE_CONCAT(a, b) ENGINE_PROFILE_CONCAT2(a, b)
#if CRAWLSPACE_PROFILE
/// Times the rest of the enclosing scope as the named fine zone.
#define ENGINE_PROFILE_ZONE(name) ::engine::ProfileZone ENGINE_PROFILE_CONCAT(profileZone_, __LINE__)(name)
#else
#define ENGINE_PROFILE_ZONE(name) static_cast<void>(0)
#endif

namespace engine {
/// Closes a frame phase when its scope ends; the phase runs from the end of the
/// previous one, so the phases tile the frame with nothing left over.
class ProfilePhaseScope {
public:
    ProfilePhaseScope(ProfileSink& sink, ProfilePhase phase) : sink_(sink), phase_(phase) {}
    ~ProfilePhaseScope() {
        if (sink_.enabled()) sink_.EndPhase(phase_);
    }
    ProfilePhaseScope(const ProfilePhaseScope&) = delete;
    ProfilePhaseScope& operator=(const ProfilePhaseScope&) = delete;

private:
    ProfileSink& sink_;
    ProfilePhase phase_;
};
}  // namespace engine

/// Marks the enclosing scope as a phase of the frame (always compiled in: a flag test when off).
#define ENGINE_PROFILE_PHASE(sink, phase) \
    ::engine::ProfilePhaseScope ENGINE_PROFILE_CONCAT(profilePhase_, __LINE__)(sink, ::engine::ProfilePhase::phase)
