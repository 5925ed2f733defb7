/*
 * Steps every live tween once per frame and runs its setters and callbacks. The step walks the
 * record table: a plain tween in mid-flight takes the short path through Plan and Land, and the
 * rest go through Advance and Goto. A sequence is a record too, and moves its nested records
 * itself through PassStep. A record that ends is only marked dead; its slot is reset and reused by
 * Sweep once no step or callback is running, so references stay usable across callbacks. User code
 * may kill any tween, so code that goes on after it must check the record again.
 */
#include "engine/tween/TweenService.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <type_traits>

#include "engine/core/Dispatch.h"
#include "engine/tween/EaseCurves.h"

namespace engine {

namespace {

// Frame deltas are floats: 50 frames of 0.02 s must count as one second.
constexpr double kEps = 1e-5;
// Stands for the full length of an endless tween, so that end tests against it fail and clamping
// to it changes nothing.
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Never reset, so that handles from an earlier runtime stay dead.
std::uint32_t g_serial = 0;

// None of these overloads clamps t, so an ease that leaves the range 0 to 1 carries the value past
// its ends.
float LerpValue(float a, float b, float t) { return a + (b - a) * t; }
Vector2 LerpValue(const Vector2& a, const Vector2& b, float t) { return a + (b - a) * t; }
Vector3 LerpValue(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
Color LerpValue(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Quaternion LerpValue(const Quaternion& a, const Quaternion& b, float t) { return SlerpUnclamped(a, b, t); }

// Where a position inside a tween's span falls: the cycle under way and the
// progress through it. pos is never negative, so truncation is the floor. On a
// boundary a bias below zero shows the end of the cycle, above zero the start of the next.
struct CyclePoint {
    std::int64_t cycle;
    double t;
};
[[gnu::always_inline]] inline CyclePoint InCycle(const TweenRecord& r, double pos, double bias) {
    const double inv = r.inverseDuration;
    // With a duration of 2 and pos 4, a positive bias gives cycle 2 at progress 0, and a negative
    // one gives cycle 1 at progress 1.
    const auto cycle = std::max<std::int64_t>(0, static_cast<std::int64_t>((pos + bias) * inv));
    // The clamp absorbs the bias: at pos 1.999995 with a duration of 2, the positive bias already
    // picks cycle 1, whose raw progress is slightly below zero.
    return {cycle, std::clamp((pos - static_cast<double>(cycle) * r.duration) * inv, 0.0, 1.0)};
}

inline int CycleCount(std::int64_t cycles) {
    // Saturates, so the count of an endless tween stops at the largest int instead of wrapping.
    return static_cast<int>(std::min<std::int64_t>(cycles, std::numeric_limits<int>::max()));
}

template <typename T>
[[gnu::always_inline]] inline void SetEased(TweenChannel<T>& c, float e) {
    // Exact ends, so a finished tween lands on its end value bit for bit.
    if (e == 1.0f) c.setter(c.end);
    else if (e == 0.0f) c.setter(c.start);
    else c.setter(LerpValue(c.start, c.end, e));
}

}  // namespace

TweenService::TweenService(Runtime& runtime) : Service(runtime) { runtime.Subscribe(FramePhase::Tweens, *this); }

// Records go without callbacks: the runtime is ending.
TweenService::~TweenService() = default;

// Null both when no runtime is running and when the runtime has no tween service, so callers must
// test the result.
TweenService* TweenService::Current() {
    Runtime* rt = Runtime::Current();
    return rt ? rt->FindService<TweenService>() : nullptr;
}

TweenService* TweenService::Require(std::string_view caller) {
    Runtime* rt = Runtime::Current();
    if (!rt) {
        Log::Error(std::string(caller) + ": no runtime is running; no tween was made");
        return nullptr;
    }
    return &rt->GetService<TweenService>();
}

double TweenService::FullDuration(const TweenRecord& r) { return r.loops < 0 ? kInfinity : r.duration * r.loops; }

std::string TweenService::Describe(const TweenRecord& r) const {
    std::string text = r.isSequence ? "sequence" : "tween";
    if (r.hasTarget) {
        if (Object* o = Extras(r).target.Get()) text += " on '" + o->name() + "'";
    }
    return text;
}

// Like Guarded, but the target is looked up only when there is a fault to name it in.
template <typename F>
bool TweenService::Invoke(TweenRecord& r, std::string_view what, F&& f) {
    // Holds off sweeping while user code runs, so r's slot cannot be reset or reused even if f
    // kills the tween or makes others. Both catch branches fall through to the decrement, which
    // keeps the count balanced.
    ++callDepth_;
    bool ok = true;
    try {
        f();
    } catch (const std::exception& e) {
        ok = false;
        ReportFault(FaultContext(r), what, e.what());
    } catch (...) {
        ok = false;
        ReportFault(FaultContext(r), what, "unknown exception");
    }
    --callDepth_;
    return ok;
}

TweenRecord& TweenService::NewRecord() {
    // Outside every callback and step nothing holds a dead record: reuse slots now.
    if (callDepth_ == 0 && !stepping_ && !dead_.empty()) Sweep();
    std::uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(records_.size());
        records_.emplace_back();
        extras_.emplace_back();
    }
    TweenRecord& r = records_[slot];
    // Skips serial 0 on wrap-around, so that even slot 0 never gets id 0. The serial fills the
    // upper half of the id and the slot the lower: serial 3 in slot 5 gives 0x300000005. A reused
    // slot thus gets a new id, and old handles to it stay dead.
    if (++g_serial == 0) ++g_serial;
    r.id = (static_cast<std::uint64_t>(g_serial) << 32) | slot;
    r.alive = true;
    // A reused slot may lie ahead of the walk in progress, which would then step the new tween in
    // the frame that made it. The flag makes the walk pass it by.
    if (stepping_) {
        r.fresh = true;
        fresh_.push_back(slot);
    }
    ++alive_;
    return r;
}

std::uint64_t TweenService::CreateSequence() {
    TweenRecord& r = NewRecord();
    r.isSequence = true;
    // A sequence's ease bends its whole timeline, on top of the eases of its children, so it
    // begins with none.
    r.ease = Ease::Linear;
    return r.id;
}

// False means the tween is dead, because its setter threw or killed it, and the caller must stop
// there. A sequence has no value channel and goes straight through.
bool TweenService::ApplyValue(TweenRecord& r, float eased) {
    bool ok = true;
    switch (r.channels.index()) {
        case 1: ok = Invoke(r, "tween setter", [&] { SetEased(std::get<1>(r.channels), eased); }); break;
        case 2: ok = Invoke(r, "tween setter", [&] { SetEased(std::get<2>(r.channels), eased); }); break;
        case 3: ok = Invoke(r, "tween setter", [&] { SetEased(std::get<3>(r.channels), eased); }); break;
        case 4: ok = Invoke(r, "tween setter", [&] { SetEased(std::get<4>(r.channels), eased); }); break;
        case 5: ok = Invoke(r, "tween setter", [&] { SetEased(std::get<5>(r.channels), eased); }); break;
        default: break;
    }
    // A setter that throws would do so each frame, so the tween ends, without OnKill.
    if (!ok && r.alive) Die(r, false);
    return ok && r.alive;
}

// Most tweens, most frames: started, with a length, and short of their end. The
// same arithmetic as Advance and GotoTweener's play branch, without their general cases.
[[gnu::always_inline]] inline bool TweenService::Plan(const TweenRecord& r, float dt, TweenStepPlan& plan) {
    if (!r.started || r.isSequence || r.duration <= kEps) return false;
    const double pos = r.position + dt;
    const bool infinite = r.loops < 0;
    // Positions at either edge go to the general path, which snaps them. For 3 loops of 2 seconds
    // that begins at 5.99999, so the final value is set from exactly 6.
    if (pos <= kEps || (!infinite && pos >= r.duration * r.loops - kEps)) return false;
    const CyclePoint at = InCycle(r, pos, kEps);
    const bool backwardCycle = r.loopType == LoopType::Yoyo && (at.cycle & 1) == 1;
    plan.position = pos;
    plan.completed = CycleCount(at.cycle);
    plan.endReached = !infinite && plan.completed >= r.loops;
    const float tt = static_cast<float>(at.t);
    // Odd yoyo cycles feed the mirrored progress to the curve: a quarter of the way back is eased
    // as 0.75, retracing the way out.
    plan.eased = EaseCurve(r.ease, backwardCycle ? 1.0f - tt : tt);
    return true;
}

// The rest of a planned step, in the step's order: the value, the callbacks, the end.
[[gnu::always_inline]] inline void TweenService::Land(TweenRecord& r, const TweenStepPlan& plan) {
    // Position and end flag are stored before any user code runs, so a setter or callback that
    // asks for the elapsed time sees this step.
    r.endReached = plan.endReached;
    r.position = plan.position;
    const std::uint64_t id = r.id;
    if (auto* floats = std::get_if<TweenChannel<float>>(&r.channels)) {
        // The step counts as one call for the sweep (see OnPhase), so this one is not counted.
        try {
            SetEased(*floats, plan.eased);
        } catch (const std::exception& e) {
            ReportFault(FaultContext(r), "tween setter", e.what());
            Die(r, false);
        } catch (...) {
            ReportFault(FaultContext(r), "tween setter", "unknown exception");
            Die(r, false);
        }
        // The plain flag is enough here: no slot is reused during the step, so r is still the same
        // tween.
        if (!r.alive) return;
    } else if (!ApplyValue(r, plan.eased)) {
        return;
    }
    // Without callbacks and within the same cycle, AfterUpdate would change nothing, so the call
    // is skipped.
    if (r.hasOnUpdate || r.hasOnStepComplete || plan.completed != r.completedCycles)
        AfterUpdate(r, plan.completed, Mode::Update);
    if (r.endReached && Alive(r, id)) Finish(r);
}

void TweenService::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Tweens) return;
    stepping_ = true;
    // The whole step is one call as far as sweeping goes: nothing held across it is reset.
    ++callDepth_;
    const float game = runtime().time().deltaTime;
    const float real = runtime().time().unscaledDeltaTime;
    // Tweens made during the step (by callbacks) are fresh and wait for the next
    // one, so the walk ends where the table ended when the step began.
    records_.ForEach(records_.size(), [&](TweenRecord& r) {
        if (!r.alive || r.fresh) return;
        // Tested before the nested and paused checks, so that a tween with a destroyed target goes
        // even while paused or inside a sequence.
        if (r.hasTarget && !Extras(r).target.Get()) {
            Die(r, false);
            return;
        }
        if (r.nested || r.paused) return;
        const float dt = r.independent ? real : game;
        // With no time passed nothing runs, not even OnUpdate. At a time scale of zero, tweens on
        // real time still move. NaN is turned away too.
        if (!(dt > 0)) return;
        if (TweenStepPlan plan; Plan(r, dt, plan)) Land(r, plan);
        else Advance(r, dt);
    });
    --callDepth_;
    stepping_ = false;
    // Cleared only after the walk, so that tweens made by this step's callbacks first move in the
    // next one.
    for (std::uint32_t slot : fresh_) records_[slot].fresh = false;
    fresh_.clear();
    Sweep();
}

void TweenService::Sweep() {
    if (callDepth_ > 0) return;
    // Resetting a record destroys its callbacks, which may call back in here.
    std::vector<std::uint32_t> dead;
    // The list is taken over first, so tweens that die while callbacks are destroyed go into the
    // emptied member and do not disturb the loop.
    dead.swap(dead_);
    for (std::uint32_t slot : dead) {
        records_[slot] = TweenRecord{};
        extras_[slot] = TweenExtras{};
        // The slot is offered for reuse only after both halves are reset. Otherwise a tween made
        // by a destructor in between could take it and then be wiped.
        free_.push_back(slot);
    }
    dead.clear();
    // If more tweens died meanwhile, their slots are in the member now and must not be swapped
    // away; they wait for the next sweep.
    if (dead_.empty()) dead_.swap(dead);  // keep the buffer
}

void TweenService::Advance(TweenRecord& r, float dt) {
    const std::uint64_t id = r.id;
    double pos;
    if (!r.started) {
        TweenExtras& x = Extras(r);
        x.delayElapsed += dt;
        if (x.delayElapsed + kEps < x.delay) return;
        // Time beyond the delay goes to the tween: with a delay of 0.5 and 0.53 elapsed, it starts
        // at position 0.03, so the frame rate does not shift its end.
        const double leftover = std::max(0.0, x.delayElapsed - x.delay);
        if (!Startup(r)) return;
        pos = leftover;
    } else {
        pos = r.position + dt;
    }
    Goto(r, pos, Mode::Update, true);
    if (Alive(r, id) && r.endReached) Finish(r);
}

bool TweenService::Startup(TweenRecord& r) {
    // Set before the getter runs, so that a getter which completes its own tween does not start it
    // a second time.
    r.started = true;
    TweenExtras& x = Extras(r);
    if (r.isSequence) {
        // Passes visit items in this order. Being stable, the sort keeps items with equal starts
        // in the order they hold in the list. Sorting once is enough, since nothing can be added
        // after the start.
        std::stable_sort(x.items.begin(), x.items.end(),
                         [](const SequenceItem& a, const SequenceItem& b) { return a.start < b.start; });
        return true;
    }
    const std::uint64_t id = r.id;
    bool ok = std::visit(
        [&](auto& c) {
            using C = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<C, std::monostate>) {
                return true;
            } else {
                using T = decltype(c.start);
                auto& source = std::get<TweenSource<T>>(x.sources);
                ++callDepth_;
                Object* context = r.hasTarget ? x.target.Get() : nullptr;
                bool fine = Guarded(context, "tween getter", [&] {
                    c.start = source.getter();
                    // Where a resolver is given, the end value is worked out now, after the start
                    // value is read, and replaces the stored one.
                    if (source.resolveEnd) c.end = source.resolveEnd();
                });
                --callDepth_;
                return fine;
            }
        },
        r.channels);
    // A getter that throws would throw every frame: the tween goes.
    if (!ok && Alive(r, id)) Die(r, false);
    // The getter may have succeeded and still killed its own tween, so success alone does not let
    // the caller go on.
    return ok && Alive(r, id);
}

Object* TweenService::FaultContext(const TweenRecord& r) const {
    return r.hasTarget ? Extras(r).target.Get() : nullptr;
}

// The direction is passed separately because positions cannot show it for a tween of no length,
// which is at 0 both before and after playing.
void TweenService::Goto(TweenRecord& r, double pos, Mode mode, bool forward) {
    if (r.isSequence) GotoSequence(r, pos, mode, forward);
    else GotoTweener(r, pos, mode, forward);
}

void TweenService::GotoTweener(TweenRecord& r, double pos, Mode mode, bool forward) {
    if (!r.started && !Startup(r)) return;
    const bool infinite = r.loops < 0;
    const bool yoyo = r.loopType == LoopType::Yoyo;
    int completed;
    double t;
    bool backwardCycle;
    if (r.duration <= kEps) {
        // No length: moving forward plays it whole (one cycle per update when endless), backward rewinds it.
        completed = !forward ? 0 : infinite ? r.completedCycles + 1 : r.loops;
        pos = 0;
        t = completed == 0 ? 0.0 : 1.0;
        // Two yoyo cycles of no length end on a backward one: progress 1 is mirrored to 0, and the
        // start value is shown.
        backwardCycle = yoyo && completed > 0 && (completed - 1) % 2 == 1;
    } else {
        const double full = FullDuration(r);
        pos = pos <= kEps ? 0.0 : std::min(pos, full);
        if (!infinite && pos >= full - kEps) {
            pos = full;
            completed = r.loops;
            t = 1.0;
            // The last cycle has index loops - 1, so 2 yoyo loops finish on the start value and 3
            // on the end value.
            backwardCycle = yoyo && (r.loops - 1) % 2 == 1;
        } else {
            // A completing jump shows the end of the cycle, play the start of the next.
            const CyclePoint at = InCycle(r, pos, mode == Mode::Complete ? -kEps : kEps);
            // A completing jump counts the cycle it lands in as done. At position 4 with a
            // duration of 2 the cycle is 1 and the count is 2.
            completed = CycleCount(mode == Mode::Complete ? at.cycle + 1 : at.cycle);
            t = at.t;
            backwardCycle = yoyo && (at.cycle & 1) == 1;
        }
    }
    // Worked out anew on each move, so a sequence that rewinds this tween also clears its end
    // flag.
    r.endReached = !infinite && completed >= r.loops;
    r.position = pos;
    const float tt = static_cast<float>(t);
    if (!ApplyValue(r, EaseCurve(r.ease, backwardCycle ? 1.0f - tt : tt))) return;
    AfterUpdate(r, completed, mode);
}

void TweenService::AfterUpdate(TweenRecord& r, int completed, Mode mode) {
    const std::uint64_t id = r.id;
    if (mode != Mode::Silent && r.hasOnUpdate) {
        Invoke(r, "OnUpdate tween callback", Extras(r).onUpdate);
        if (!Alive(r, id)) return;
    }
    const int before = r.completedCycles;
    r.completedCycles = completed;
    if (mode == Mode::Update && r.hasOnStepComplete) {
        // Runs once per cycle crossed: going from 1 to 4 completed makes three calls. A move
        // backward makes none, and a completing or silent move only updates the count.
        for (int k = before; k < completed; ++k) {
            Invoke(r, "OnStepComplete tween callback", Extras(r).onStepComplete);
            if (!Alive(r, id)) return;
        }
    }
}

double TweenService::SequenceLocal(const TweenRecord& s, int cycle, double x) const {
    const double d = s.duration;
    x = std::clamp(x, 0.0, d);
    // Mirrors before easing: on a 4-second timeline, time 1 of an odd cycle becomes 3. The
    // division below needs a real length, and the caller handles timelines of no length apart.
    if (s.loopType == LoopType::Yoyo && cycle % 2 == 1) x = d - x;
    if (s.ease != Ease::Linear) x = static_cast<double>(Evaluate(s.ease, static_cast<float>(x / d))) * d;
    return x;
}

void TweenService::BeginPass(TweenRecord& s, int cycle, bool forward) {
    TweenExtras& x = Extras(s);
    // A negative pass cycle means that no pass has begun, so there is nothing to put back yet.
    const bool first = x.passCycle < 0;
    x.passCycle = cycle;
    // Callbacks may fire once per pass, in yoyo passes too. The children of a yoyo sequence stay
    // where they are, because the timeline turns round instead of jumping.
    for (SequenceItem& it : x.items) it.fired = false;
    if (first || s.loopType != LoopType::Restart) return;
    // A restarting timeline jumps back: put what played back to its start (or, going backward, to its end).
    const std::size_t n = x.items.size();
    for (std::size_t k = 0; k < n; ++k) {
        // Goes against the direction of play. Where two children drive the same value, the one
        // that plays first is put back last, and its value is the one that stays.
        SequenceItem& it = x.items[forward ? n - 1 - k : k];
        if (it.child == 0) continue;
        TweenRecord* c = Find(it.child);
        if (!c || !c->started) continue;
        Goto(*c, forward ? 0.0 : it.length, Mode::Silent, !forward);
    }
}

bool TweenService::PassStep(TweenRecord& s, double from, double to, Mode mode) {
    const std::uint64_t id = s.id;
    // Taken from timeline positions and not from the caller's direction: an odd yoyo cycle walks
    // its items backward while the sequence itself moves forward.
    const bool forward = to >= from;
    const double lo = std::min(from, to), hi = std::max(from, to);
    TweenExtras& x = Extras(s);
    const std::size_t n = x.items.size();
    for (std::size_t k = 0; k < n; ++k) {
        SequenceItem& it = x.items[forward ? k : n - 1 - k];
        if (it.child == 0) {
            if (it.callback && !it.fired && it.start >= lo - kEps && it.start <= hi + kEps) {
                // Marked before the call and also in silent passes. Neighbouring steps share an
                // edge, and without the mark a callback on it would fire in both.
                it.fired = true;
                if (mode == Mode::Update) {
                    Invoke(s, "sequence callback", it.callback);
                    if (!Alive(s, id)) return false;
                }
            }
            continue;
        }
        if (it.start + it.length < lo - kEps || it.start > hi + kEps) continue;
        TweenRecord* c = Find(it.child);
        if (!c) continue;
        if (c->hasTarget && !Extras(*c).target.Get()) {
            Die(*c, false);
            continue;
        }
        // A child passed over entirely in one step still gets its last position: starting at 1
        // with length 2, a move to 5 gives 2.
        const double local = std::clamp(to - it.start, 0.0, it.length);
        // A child already in place is left alone, so its setter does not run again. Without a
        // length the position tells nothing, so the end flag is compared with the direction.
        if (c->started && (it.length > kEps ? c->position == local : c->endReached == forward)) continue;
        const std::uint64_t childId = c->id;
        const bool wasEnd = c->endReached;
        Goto(*c, local, mode, forward);
        if (!Alive(s, id)) return false;
        // Fires on arrival at the end, not while resting there. The child is not finished or
        // killed, since later passes may play it again.
        if (mode == Mode::Update && Alive(*c, childId) && !wasEnd && c->endReached && Extras(*c).onComplete) {
            Invoke(*c, "OnComplete tween callback", Extras(*c).onComplete);
            if (!Alive(s, id)) return false;
        }
    }
    return true;
}

void TweenService::GotoSequence(TweenRecord& s, double target, Mode mode, bool forward) {
    if (!s.started && !Startup(s)) return;
    const std::uint64_t id = s.id;
    // A completing jump moves the children silently: their callbacks and those on the timeline do
    // not run, while the sequence's own OnUpdate still does.
    const Mode childMode = mode == Mode::Update ? Mode::Update : Mode::Silent;
    const bool infinite = s.loops < 0;
    const double d = s.duration;

    if (d <= kEps) {
        // A timeline of no length: each pass runs its items at once.
        if (!forward) {
            BeginPass(s, 0, false);
            if (!PassStep(s, 0, 0, Mode::Silent)) return;
            Extras(s).passCycle = -1;
            s.completedCycles = 0;
            s.endReached = false;
            return;
        }
        // An endless timeline of no length would never leave the loop, so it gets one pass per
        // update; a finite one plays all its remaining passes at once.
        const int passes = infinite ? 1 : s.loops - s.completedCycles;
        for (int p = 0; p < passes; ++p) {
            BeginPass(s, s.completedCycles, true);
            if (!PassStep(s, 0, 0, childMode)) return;
            ++s.completedCycles;
            if (mode == Mode::Update && s.hasOnStepComplete) {
                Invoke(s, "OnStepComplete tween callback", Extras(s).onStepComplete);
                if (!Alive(s, id)) return;
            }
        }
        s.endReached = !infinite && s.completedCycles >= s.loops;
        s.position = 0;
    } else {
        const double full = FullDuration(s);
        target = std::clamp(target, 0.0, full);
        double pos = s.position;
        const int lastCycle = infinite ? std::numeric_limits<int>::max() : s.loops - 1;
        if (target >= pos) {
            for (;;) {
                // At the very end the division gives one cycle too many, so the result is held to
                // the last one: position 4 of 2 loops of 2 seconds stays in cycle 1.
                const int c = static_cast<int>(std::min<double>(std::floor((pos + kEps) / d), lastCycle));
                if (c != Extras(s).passCycle) {
                    BeginPass(s, c, true);
                    if (!Alive(s, id)) return;
                }
                const double cStart = c * d, cEnd = cStart + d;
                // A long step is cut at cycle ends, so that no item is skipped. With a length of
                // 2, going from 1.5 to 4.5 runs 1.5 to 2, 2 to 4 and 4 to 4.5.
                const double to = target >= cEnd - kEps ? cEnd : target;
                if (!PassStep(s, SequenceLocal(s, c, pos - cStart), SequenceLocal(s, c, to - cStart), childMode))
                    return;
                s.position = pos = to;
                if (to < cEnd - kEps) break;
                if (s.completedCycles < c + 1) {
                    s.completedCycles = c + 1;
                    if (mode == Mode::Update && s.hasOnStepComplete) {
                        Invoke(s, "OnStepComplete tween callback", Extras(s).onStepComplete);
                        if (!Alive(s, id)) return;
                    }
                }
                if (c >= lastCycle || target <= cEnd + kEps) break;  // the next pass begins with the next update
                pos = cEnd;
            }
        } else {
            for (;;) {
                // Going backward, a boundary belongs to the cycle before it: position 4 with a
                // length of 2 gives 2 - 1 = 1.
                const int c = std::clamp(static_cast<int>(std::ceil((pos - kEps) / d)) - 1, 0, lastCycle);
                if (c != Extras(s).passCycle) {
                    BeginPass(s, c, false);
                    if (!Alive(s, id)) return;
                }
                const double cStart = c * d;
                const double to = target <= cStart + kEps ? cStart : target;
                if (!PassStep(s, SequenceLocal(s, c, pos - cStart), SequenceLocal(s, c, to - cStart), childMode))
                    return;
                s.position = pos = to;
                if (to <= target + kEps || c == 0) break;
            }
            s.completedCycles = static_cast<int>(std::floor((s.position + kEps) / d));
            // Back at the very start it is as new: the next forward move begins a first pass.
            if (s.position <= kEps) Extras(s).passCycle = -1;
        }
        s.endReached = !infinite && s.position >= full - kEps;
    }
    // Runs once per move, however many cycles were crossed. Nothing touches the record afterwards,
    // so no check follows.
    if (mode != Mode::Silent && s.hasOnUpdate) Invoke(s, "OnUpdate tween callback", Extras(s).onUpdate);
}

void TweenService::Finish(TweenRecord& r) {
    const std::uint64_t id = r.id;
    // If OnComplete completes its own tween, that call returns at once; if it kills it with
    // complete set, the tween just dies. Either way OnComplete does not run twice.
    r.completing = true;
    if (Extras(r).onComplete) {
        Invoke(r, "OnComplete tween callback", Extras(r).onComplete);
        if (!Alive(r, id)) return;
    }
    Die(r, true);
}

void TweenService::Complete(TweenRecord& r) {
    if (!r.alive || r.completing) return;
    const std::uint64_t id = r.id;
    r.completing = true;
    // A tween still in its delay is started here, so completing it skips the rest of the wait.
    if (!r.started && !Startup(r)) return;
    double end;
    if (r.loops >= 0) {
        end = FullDuration(r);
    } else {
        // Endless: the end of the cycle under way.
        end = r.duration <= kEps ? 0.0 : (std::floor((r.position + kEps) / r.duration) + 1.0) * r.duration;
    }
    Goto(r, end, Mode::Complete, true);
    if (!Alive(r, id)) return;
    // Called without looking at the end flag, which an endless tween never sets.
    Finish(r);
}

void TweenService::Kill(TweenRecord& r, bool complete) {
    if (complete && !r.completing) Complete(r);
    else Die(r, true);
}

void TweenService::Die(TweenRecord& r, bool runOnKill) {
    if (!r.alive) return;
    // Marked dead before the children and OnKill are dealt with, so a kill from inside the
    // callback does nothing. The slot is only queued, because callers further up may still hold
    // this record.
    r.alive = false;
    --alive_;
    dead_.push_back(static_cast<std::uint32_t>(r.id & 0xffffffffu));
    if (r.isSequence) {
        for (SequenceItem& it : Extras(r).items)
            if (TweenRecord* c = Find(it.child)) Die(*c, runOnKill);
    }
    if (runOnKill && Extras(r).onKill) Invoke(r, "OnKill tween callback", Extras(r).onKill);
}

void TweenService::AddTween(std::uint64_t sequence, std::uint64_t tween, Placement placement, double at,
                            std::string_view op) {
    TweenRecord* s = Find(sequence);
    if (!s) return;  // a dead sequence ignores every call
    auto fail = [&](std::string_view why) { Log::Error(std::string(op) + ": " + std::string(why)); };
    if (s->started) return fail("the " + Describe(*s) + " has already started; add to it before its first update");
    TweenRecord* c = Find(tween);
    if (!c) return fail("the tween to add is empty or no longer alive");
    if (c->nested) return fail("the " + Describe(*c) + " already belongs to a sequence");
    if (c->started) return fail("the " + Describe(*c) + " has already started playing on its own");
    // Climbs from the receiving sequence through its parents. If A holds B, adding A to B meets A
    // on the way up and is refused; a loop of parents would make this walk endless.
    for (TweenRecord* up = s; up; up = up->nested ? Find(Extras(*up).parent) : nullptr)
        if (up == c) return fail("a sequence cannot contain itself");
    if (c->loops < 0) {
        Log::Warning(std::string(op) + ": the " + Describe(*c) + " loops forever; inside a sequence it plays once");
        // An endless child would have an infinite length, and nothing could follow it on the
        // timeline.
        c->loops = 1;
    }
    TweenExtras& sx = Extras(*s);
    Extras(*c).parent = s->id;
    c->nested = true;
    SequenceItem item;
    item.child = c->id;
    item.length = FullDuration(*c);
    const double lead = Extras(*c).delay;  // a nested tween's delay becomes room before it on the timeline
    switch (placement) {
        // On a timeline of 2 seconds, a one-second tween with a delay of 0.5 starts at 2.5 and
        // stretches the timeline to 3.5.
        case Placement::Append: item.start = s->duration + lead; break;
        case Placement::Join: item.start = sx.lastInsertStart + lead; break;
        // NaN also ends up as 0, because the comparison inside max fails and the first argument is
        // kept.
        case Placement::Insert: item.start = std::max(0.0, at) + lead; break;
        case Placement::Prepend: {
            const double shift = lead + item.length;
            // Everything already placed moves later by the delay plus the length, so the gaps
            // between items are kept.
            for (SequenceItem& it : sx.items) it.start += shift;
            s->duration += shift;
            item.start = lead;
            break;
        }
    }
    // Kept without the delay, so a joined tween does not inherit its neighbour's wait. Join leaves
    // it alone, and several joins in a row therefore line up with the same tween.
    if (placement != Placement::Join) sx.lastInsertStart = item.start - lead;
    s->duration = std::max(s->duration, item.start + item.length);
    // Put in front so that the stable sort keeps it ahead of items with the same start, as happens
    // when it has neither delay nor length.
    if (placement == Placement::Prepend) sx.items.insert(sx.items.begin(), std::move(item));
    else sx.items.push_back(std::move(item));
}

void TweenService::AddCallback(std::uint64_t sequence, std::function<void()> callback, bool append, double at,
                               std::string_view op) {
    TweenRecord* s = Find(sequence);
    if (!s) return;
    if (s->started) {
        Log::Error(std::string(op) + ": the " + Describe(*s) +
                   " has already started; add to it before its first update");
        return;
    }
    if (!callback) {
        Log::Warning(std::string(op) + ": the callback is empty; nothing was added");
        return;
    }
    SequenceItem item;
    item.start = append ? s->duration : std::max(0.0, at);
    item.callback = std::move(callback);
    // A callback beyond the end stretches the timeline to reach it. The join position is not
    // touched, so a following Join still lines up with the last placed tween.
    s->duration = std::max(s->duration, item.start);
    Extras(*s).items.push_back(std::move(item));
}

void TweenService::AddInterval(std::uint64_t sequence, double seconds, bool prepend, std::string_view op) {
    TweenRecord* s = Find(sequence);
    if (!s) return;
    if (s->started) {
        Log::Error(std::string(op) + ": the " + Describe(*s) +
                   " has already started; add to it before its first update");
        return;
    }
    if (!(seconds >= 0)) {
        Log::Warning(std::string(op) + ": the interval is negative or not a number; nothing was added");
        return;
    }
    if (prepend) {
        TweenExtras& x = Extras(*s);
        for (SequenceItem& it : x.items) it.start += seconds;
        // The join position moves along with the items, so a later Join still meets the same
        // tween.
        x.lastInsertStart += seconds;
    }
    // An interval is no item, only added length: the next appended tween starts after it.
    s->duration += seconds;
}

int TweenService::KillTarget(const Object& target, bool complete) {
    // Collect first: killing runs callbacks, which may make or kill tweens.
    std::vector<std::uint64_t> ids;
    for (std::size_t i = 0; i < records_.size(); ++i) {
        const TweenRecord& r = records_[i];
        if (r.alive && r.hasTarget && extras_[i].target.id() == target.GetInstanceID()) ids.push_back(r.id);
    }
    int killed = 0;
    // Each id is looked up again, because an earlier kill may have ended this tween as well. Those
    // are not counted.
    for (std::uint64_t id : ids)
        if (TweenRecord* r = Find(id)) {
            Kill(*r, complete);
            ++killed;
        }
    return killed;
}

int TweenService::KillAll(bool complete) {
    std::vector<std::uint64_t> ids;
    // Nested tweens are left out, since killing their sequence takes them along.
    for (std::size_t i = 0; i < records_.size(); ++i)
        if (records_[i].alive && !records_[i].nested) ids.push_back(records_[i].id);
    int killed = 0;
    for (std::uint64_t id : ids)
        if (TweenRecord* r = Find(id)) {
            Kill(*r, complete);
            ++killed;
        }
    return killed;
}

bool TweenService::IsTweening(const Object& target) {
    for (std::size_t i = 0; i < records_.size(); ++i) {
        const TweenRecord& r = records_[i];
        const Ref<Object>& t = extras_[i].target;
        // The object must still exist: a tween whose target was destroyed stays alive until the
        // next step removes it, but does not count here.
        if (r.alive && r.hasTarget && t.id() == target.GetInstanceID() && t.Get()) return true;
    }
    return false;
}

}  // namespace engine
