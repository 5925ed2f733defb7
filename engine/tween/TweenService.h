#pragma once
// The store and clock of every tween and sequence of a runtime. Records live in
// flat tables by slot (in blocks, so references stay valid while callbacks
// create more): the fields each frame reads in one, the rest beside it. A dead
// record keeps its slot until the end of the tween step, so a
// callback may kill its own tween while it runs. Handles carry a process-wide
// serial next to the slot, so a stale handle never reaches a reused slot, not
// even one from an earlier runtime.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/tween/Tween.h"

namespace engine {

/// What a tween writes every update: its setter and the two ends it moves between.
template <typename T>
struct TweenChannel {
    std::function<void(T)> setter;
    T start{};
    T end{};
};

/// How a tween reads its value when it starts; touched once, so kept apart from the channel.
template <typename T>
struct TweenSource {
    std::function<T()> getter;
    std::function<T()> resolveEnd;  ///< Optional: computes the end value when the tween starts (look-at).
};

using TweenChannels = std::variant<std::monostate, TweenChannel<float>, TweenChannel<Vector2>, TweenChannel<Vector3>,
                                   TweenChannel<Color>, TweenChannel<Quaternion>>;
using TweenSources = std::variant<std::monostate, TweenSource<float>, TweenSource<Vector2>, TweenSource<Vector3>,
                                  TweenSource<Color>, TweenSource<Quaternion>>;

/// One entry of a sequence's timeline: a nested tween, a callback, or nothing (an interval).
struct SequenceItem {
    double start = 0;         ///< Seconds from the start of one cycle of the sequence.
    double length = 0;        ///< Seconds the nested tween takes, all its loops.
    std::uint64_t child = 0;  ///< The nested tween, 0 for a callback or an interval.
    std::function<void()> callback;
    bool fired = false;  ///< The callback has run in the current pass.
};

/// A tween or a sequence: what the frame's pass reads for a running tween, packed
/// (about two cache lines), so the pass walks a dense table. The rest is in its TweenExtras.
struct TweenRecord {
    std::uint64_t id = 0;
    double position = 0;         ///< Seconds played after the delay, all cycles.
    double duration = 0;         ///< Seconds of one cycle.
    double inverseDuration = 0;  ///< 1 / duration, set with it (read only past the zero-length tolerance).
    int loops = 1;               ///< Cycles; -1 forever.
    int completedCycles = 0;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    bool alive = false;
    bool fresh = false;   ///< Made during the tween step under way: it waits for the next one.
    bool nested = false;  ///< Advanced by its sequence (TweenExtras::parent), not on its own.
    bool isSequence = false;
    bool started = false;  ///< Start values captured (tweens) or timeline sorted (sequences).
    bool endReached = false;
    bool paused = false;
    bool independent = false;  ///< Advances on real time.
    bool completing = false;
    bool hasTarget = false;
    bool hasOnUpdate = false;
    bool hasOnStepComplete = false;
    TweenChannels channels;
};

/// What a tween needs only when it starts, ends, calls back or is edited.
struct TweenExtras {
    std::uint64_t parent = 0;  ///< Owning sequence; 0 when advanced on its own.
    double delay = 0;
    double delayElapsed = 0;
    int passCycle = -1;  ///< Sequences: the cycle whose pass is under way.
    Ref<Object> target;
    TweenSources sources;
    std::function<void()> onUpdate, onStepComplete, onComplete, onKill;
    std::vector<SequenceItem> items;
    double lastInsertStart = 0;  ///< Where Join places the next tween.
};

/// Where a plainly playing tween goes in a frame's step.
struct TweenStepPlan {
    double position = 0;
    float eased = 0;
    int completed = 0;
    bool endReached = false;
};

/// Slots in fixed blocks: growing never moves an entry, so references held
/// across callbacks (which may make tweens) stay valid, and a walk is dense.
template <typename T>
class TweenTable {
public:
    T& operator[](std::size_t i) { return blocks_[i / kBlock][i % kBlock]; }
    const T& operator[](std::size_t i) const { return blocks_[i / kBlock][i % kBlock]; }
    std::size_t size() const { return size_; }
    /// Calls f on the first n entries, block by block (a dense walk).
    template <typename F>
    void ForEach(std::size_t n, F&& f) {
        for (std::size_t b = 0; b * kBlock < n; ++b) {
            T* entries = blocks_[b].get();
            const std::size_t count = std::min(kBlock, n - b * kBlock);
            for (std::size_t k = 0; k < count; ++k) f(entries[k]);
        }
    }
    T& emplace_back() {
        if (size_ == blocks_.size() * kBlock) blocks_.push_back(std::make_unique<T[]>(kBlock));
        return (*this)[size_++];
    }

private:
    static constexpr std::size_t kBlock = 256;
    std::vector<std::unique_ptr<T[]>> blocks_;
    std::size_t size_ = 0;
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
    TweenExtras& Extras(const TweenRecord& r) { return extras_[static_cast<std::size_t>(r.id & 0xffffffffu)]; }
    const TweenExtras& Extras(const TweenRecord& r) const {
        return extras_[static_cast<std::size_t>(r.id & 0xffffffffu)];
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
    std::string Describe(const TweenRecord& r) const;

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
    /// A tweener's callbacks and cycle count after its value was set.
    void AfterUpdate(TweenRecord& r, int completed, Mode mode);
    /// The plain play of a started tween with a length, short of its end; false for every other tween.
    static bool Plan(const TweenRecord& r, float dt, TweenStepPlan& plan);
    void Land(TweenRecord& r, const TweenStepPlan& plan);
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
    Object* FaultContext(const TweenRecord& r) const;
    static bool Alive(const TweenRecord& r, std::uint64_t id) { return r.alive && r.id == id; }

    TweenTable<TweenRecord> records_;
    TweenTable<TweenExtras> extras_;  ///< By slot, like records_.
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> fresh_;  ///< Made during the step under way.
    std::vector<std::uint32_t> dead_;   ///< Died since the last sweep.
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
    channel.setter = std::move(setter);
    channel.end = endValue;
    r.channels = std::move(channel);
    r.duration = duration;
    r.inverseDuration = 1.0 / r.duration;
    Extras(r).sources = TweenSource<T>{std::move(getter), std::move(resolveEnd)};
    return r.id;
}

}  // namespace engine
