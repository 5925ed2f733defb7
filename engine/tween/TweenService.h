#pragma once
// The store and clock of every tween and sequence of a runtime. Records live in
// one flat table (a deque, so references stay valid while callbacks create
// more); a dead record keeps its slot until the end of the tween step, so a
// callback may kill its own tween while it runs. Handles carry a process-wide
// serial next to the slot, so a stale handle never reaches a reused slot, not
// even one from an earlier runtime.

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/tween/Tween.h"

namespace engine {

/// How a tween reads and writes its value, and the two ends it moves between.
template <typename T>
struct TweenChannel {
    // What every update touches first.
    std::function<void(T)> setter;
    T start{};
    T end{};
    std::function<T()> getter;
    std::function<T()> resolveEnd;  ///< Optional: computes the end value when the tween starts (look-at).
};

using TweenChannels = std::variant<std::monostate, TweenChannel<float>, TweenChannel<Vector2>, TweenChannel<Vector3>,
                                   TweenChannel<Color>, TweenChannel<Quaternion>>;

/// One entry of a sequence's timeline: a nested tween, a callback, or nothing (an interval).
struct SequenceItem {
    double start = 0;         ///< Seconds from the start of one cycle of the sequence.
    double length = 0;        ///< Seconds the nested tween takes, all its loops.
    std::uint64_t child = 0;  ///< The nested tween, 0 for a callback or an interval.
    std::function<void()> callback;
    bool fired = false;       ///< The callback has run in the current pass.
};

/// A tween or a sequence. Fields the step reads every frame come first.
struct TweenRecord {
    std::uint64_t id = 0;
    std::uint64_t parent = 0;   ///< Owning sequence; 0 when advanced on its own.
    std::uint64_t bornStep = 0; ///< Tween step during which it was made.
    double position = 0;        ///< Seconds played after the delay, all cycles.
    double duration = 0;        ///< Seconds of one cycle.
    double delay = 0;
    double delayElapsed = 0;
    int loops = 1;              ///< Cycles; -1 forever.
    int completedCycles = 0;
    int passCycle = -1;         ///< Sequences: the cycle whose pass is under way.
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    bool alive = false;
    bool isSequence = false;
    bool started = false;       ///< Start values captured (tweens) or timeline sorted (sequences).
    bool endReached = false;
    bool paused = false;
    bool independent = false;   ///< Advances on real time.
    bool completing = false;
    bool hasTarget = false;
    Ref<Object> target;
    TweenChannels channels;
    std::function<void()> onUpdate, onStepComplete, onComplete, onKill;
    std::vector<SequenceItem> items;
    double lastInsertStart = 0;  ///< Where Join places the next tween.
};

/// Advances the tweens of a runtime after its routines, on game time or real
/// time. Made on first use by the tween functions.
class TweenService final : public Service {
public:
    explicit TweenService(Runtime& runtime);
    ~TweenService() override;

    void OnPhase(FramePhase phase) override;

    /// The current runtime's service, or nullptr when none was made yet.
    static TweenService* Current();
    /// The current runtime's service, made on first use; nullptr (and a logged error naming caller) with no runtime.
    static TweenService* Require(std::string_view caller);

    template <typename T>
    std::uint64_t Create(std::function<T()> getter, std::function<void(T)> setter, const T& endValue, float duration,
                         std::function<T()> resolveEnd = {});
    std::uint64_t CreateSequence();

    /// The live record of a handle, nullptr when it died.
    TweenRecord* Find(std::uint64_t id) {
        const std::size_t slot = static_cast<std::size_t>(id & 0xffffffffu);
        if (id == 0 || slot >= records_.size()) return nullptr;
        TweenRecord& r = records_[slot];
        return r.id == id && r.alive ? &r : nullptr;
    }

    void Kill(TweenRecord& r, bool complete);
    void Complete(TweenRecord& r);

    enum class Placement { Append, Join, Insert, Prepend };
    void AddTween(std::uint64_t sequence, std::uint64_t tween, Placement placement, double at, std::string_view op);
    void AddCallback(std::uint64_t sequence, std::function<void()> callback, bool append, double at,
                     std::string_view op);
    void AddInterval(std::uint64_t sequence, double seconds, bool prepend, std::string_view op);

    int KillTarget(const Object& target, bool complete);
    int KillAll(bool complete);
    bool IsTweening(const Object& target);
    int ActiveCount() const { return alive_; }
    /// Slots in the table, live or waiting for reuse.
    std::size_t Capacity() const { return records_.size(); }

    /// Full length in seconds, all loops; infinite for endless loops.
    static double FullDuration(const TweenRecord& r);
    /// "tween" or "tween on 'name'", for messages.
    static std::string Describe(const TweenRecord& r);

private:
    enum class Mode {
        Update,    ///< Normal play: every callback runs.
        Complete,  ///< Jump to the end: the tween's own update runs, nested callbacks do not.
        Silent,    ///< Rewinds: values only.
    };

    TweenRecord& NewRecord();
    void Advance(TweenRecord& r, float dt);
    bool Startup(TweenRecord& r);
    void Goto(TweenRecord& r, double pos, Mode mode, bool forward);
    void GotoTweener(TweenRecord& r, double pos, Mode mode, bool forward);
    void GotoSequence(TweenRecord& s, double target, Mode mode, bool forward);
    bool PassStep(TweenRecord& s, double from, double to, Mode mode);
    void BeginPass(TweenRecord& s, int cycle, bool forward);
    double SequenceLocal(const TweenRecord& s, int cycle, double x) const;
    bool ApplyValue(TweenRecord& r, float eased);
    void Finish(TweenRecord& r);
    void Die(TweenRecord& r, bool runOnKill);
    void Sweep();
    template <typename F>
    bool Invoke(TweenRecord& r, std::string_view what, F&& f);
    static bool Alive(const TweenRecord& r, std::uint64_t id) { return r.alive && r.id == id; }

    std::deque<TweenRecord> records_;
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> dead_;  ///< Died since the last sweep.
    std::uint64_t step_ = 0;
    int alive_ = 0;
    int callDepth_ = 0;
    bool stepping_ = false;
};

template <typename T>
std::uint64_t TweenService::Create(std::function<T()> getter, std::function<void(T)> setter, const T& endValue,
                                   float duration, std::function<T()> resolveEnd) {
    if (!getter || !setter) {
        Log::Error("Tween.To: the getter or the setter is empty; no tween was made");
        return 0;
    }
    if (!(duration >= 0)) {
        Log::Warning("Tween.To: the duration is negative or not a number; the tween takes 0 seconds");
        duration = 0;
    }
    TweenRecord& r = NewRecord();
    TweenChannel<T> channel;
    channel.getter = std::move(getter);
    channel.setter = std::move(setter);
    channel.resolveEnd = std::move(resolveEnd);
    channel.end = endValue;
    r.channels = std::move(channel);
    r.duration = duration;
    return r.id;
}

}  // namespace engine
