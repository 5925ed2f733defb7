/*
 * Runs coroutines for behaviours, and delayed calls by name, in step with the runtime's frames.
 * Each awaitable writes a wait into the promise of the coroutine that suspends; the scheduler owns
 * the started coroutines, tests those waits in its frame passes and resumes what is due. Resume
 * and Finish call each other: a routine that ends is finished, and finishing wakes those waiting
 * on it. Finish only marks a record done; Compact frees it after a pass, so indices and record
 * pointers hold while the pass runs.
 */
#include "engine/core/Routine.h"

#include "engine/core/Assert.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Dispatch.h"
#include "engine/core/Log.h"
#include "engine/core/Messages.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace engine {

namespace {
constexpr double kTimeTolerance = 1e-6;  // so that 150 frames of 0.02 s count as 3 s
constexpr std::size_t kLookAhead = 4;

int CurrentFrame() { return Runtime::Current() ? Runtime::Current()->time().frameCount : 0; }
}  // namespace

bool RoutineHandle::IsRunning() const {
    Runtime* rt = Runtime::Current();
    return id != 0 && rt && rt->routines().IsRunning(id);
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        // A Routine owns its coroutine until Release, so the one held so far is destroyed here.
        if (h_) h_.destroy();
        h_ = std::exchange(other.h_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

// Hands the coroutine to the scheduler, which runs it as a child up to its first wait. Returning
// false lets the parent continue at once, because the child has already ended or could not be
// started.
bool Routine::await_suspend(Handle parent) {
    RoutineRecord* record = parent.promise().record;
    Runtime* rt = Runtime::Current();
    if (!record || !rt) return false;
    bool running = rt->routines().StartChild(*record, std::move(*this));
    if (!running) return false;  // the child finished at once: carry on without waiting
    return true;
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait.Set(WaitKind::NextFrame, CurrentFrame());
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    double now = Runtime::Current() ? Runtime::Current()->time().time : 0;
    h.promise().wait.Set(WaitKind::GameSeconds, CurrentFrame(), now + seconds);
}

void WaitRealSeconds::await_suspend(Routine::Handle h) const noexcept {
    double now = Runtime::Current() ? Runtime::Current()->time().unscaledTime : 0;
    h.promise().wait.Set(WaitKind::RealSeconds, CurrentFrame(), now + seconds);
}

void EndOfFrame::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait.Set(WaitKind::EndOfFrame, CurrentFrame());
}

void WaitUntil::await_suspend(Routine::Handle h) noexcept {
    // The predicate is moved out, so one awaitable serves one wait.
    h.promise().wait = RoutineWait{WaitKind::Until, CurrentFrame(), 0, std::move(predicate), 0};
}

// Stored as an Until wait on the negated predicate, so Due needs no separate case.
void WaitWhile::await_suspend(Routine::Handle h) noexcept {
    auto p = std::move(predicate);
    h.promise().wait = RoutineWait{WaitKind::Until, CurrentFrame(), 0, [p] { return !p(); }, 0};
}

RoutineScheduler::~RoutineScheduler() { KillAll(); }

// The record is entered in every index before the first Resume, because the coroutine may at once
// start children, stop itself or finish, and all of these look it up. An empty routine gives id 0,
// which nextId_ never hands out as it starts at 1.
RoutineHandle RoutineScheduler::Start(Behaviour& owner, Routine routine, std::uint64_t parent) {
    if (!routine.valid()) return {};
    auto record = std::make_unique<RoutineRecord>();
    record->id = nextId_++;
    record->handle = routine.Release();
    record->owner = Ref<Behaviour>(owner);
    record->parent = parent;
    record->handle.promise().record = record.get();
    RoutineRecord& r = *record;
    byId_[r.id] = &r;
    byOwner_[owner.GetInstanceID()].push_back(&r);
    if (parent != 0)
        if (auto it = byId_.find(parent); it != byId_.end()) it->second->children.push_back(r.id);
    ++owner.liveRoutines_;
    records_.push_back(std::move(record));
    std::uint64_t id = r.id;
    Resume(r);  // runs up to its first wait
    return RoutineHandle{id};
}

// The parent is still marked running here, since its resume call has not returned. It becomes a
// waiter only after the child's first run, so a child that ends at once wakes nobody and the
// result false lets the parent carry on.
bool RoutineScheduler::StartChild(RoutineRecord& parent, Routine child) {
    ENGINE_ASSERT(parent.running, "a child routine starts from inside its running parent");
    Behaviour* owner = parent.owner.Get();
    if (!owner) return false;
    RoutineHandle h = Start(*owner, std::move(child), parent.id);
    if (!IsRunning(h.id)) return false;
    parent.handle.promise().wait.Set(WaitKind::Child, CurrentFrame(), 0, h.id);
    byId_[h.id]->waiters.push_back(parent.id);
    return true;
}

bool RoutineScheduler::IsRunning(std::uint64_t id) const {
    auto it = byId_.find(id);
    return it != byId_.end() && !it->second->done;
}

void RoutineScheduler::Resume(RoutineRecord& r, bool ownerAlive) {
    if (r.done) return;
    ENGINE_ASSERT(!r.running, "a routine is never resumed from inside itself");
    ENGINE_ASSERT(r.handle && !r.handle.done(), "a routine that is not done has a live frame");
    if (!ownerAlive && !r.owner) {
        Finish(r);
        return;
    }
    // Cleared first, so that an await which records no wait leaves None, which Due treats as
    // ready.
    r.handle.promise().wait.Set(WaitKind::None, 0);
    r.running = true;
    r.handle.resume();
    r.running = false;
    auto& promise = r.handle.promise();
    // The promise has stored an escaped exception; it is rethrown here to read its text. Routines
    // waiting on this one are then resumed by Finish, as after a normal end.
    if (promise.error) {
        Behaviour* owner = r.owner.Get();
        try {
            std::rethrow_exception(promise.error);
        } catch (const std::exception& e) {
            ReportFault(owner, "routine", e.what());
        } catch (...) {
            ReportFault(owner, "routine", "unknown exception");
        }
        promise.error = nullptr;
        Finish(r);
        return;
    }
    if (r.handle.done() || r.stopRequested) {
        Finish(r);
        return;
    }
    // Waiting on a routine started elsewhere: be woken when it ends.
    auto& wait = promise.wait;
    // StartChild has already listed a parent as waiter, while a routine awaiting a RoutineHandle
    // is listed here. The search keeps the parent from being listed twice.
    if (wait.kind == WaitKind::Child && r.handle.promise().wait.child != 0) {
        auto it = byId_.find(wait.child);
        if (it == byId_.end() || it->second->done) {
            wait.kind = WaitKind::NextFrame;  // already over
        } else if (std::find(it->second->waiters.begin(), it->second->waiters.end(), r.id) ==
                   it->second->waiters.end()) {
            it->second->waiters.push_back(r.id);
        }
    }
}

// Sets done before any teardown, so that a call coming back from a child, a waiter or a destructor
// returns at the top. The children finished here may list this routine as their waiter, and done
// keeps them from resuming it.
void RoutineScheduler::Finish(RoutineRecord& r) {
    if (r.done) return;
    if (r.running) {
        r.stopRequested = true;  // a routine stopping itself ends at its next wait
        return;
    }
    r.done = true;
    needsCompaction_ = true;
    if (Behaviour* owner = r.owner.Get()) --owner->liveRoutines_;
    // Children awaited by this routine die with it.
    for (std::uint64_t child : r.children)
        if (auto it = byId_.find(child); it != byId_.end() && !it->second->done) Finish(*it->second);
    if (r.handle) {
        // Destroying the suspended coroutine runs the destructors of its locals, so its scope
        // guards fire here.
        r.handle.destroy();
        r.handle = {};
    }
    auto waiters = std::move(r.waiters);
    // Waiters are resumed right here, so a chain of nested routines can unwind within one frame.
    // The wait is compared again because a waiter may have ended or moved on to another wait.
    for (std::uint64_t w : waiters) {
        auto it = byId_.find(w);
        if (it == byId_.end()) continue;
        RoutineRecord& waiter = *it->second;
        if (!waiter.done && !waiter.running && waiter.handle && waiter.handle.promise().wait.kind == WaitKind::Child &&
            waiter.handle.promise().wait.child == r.id)
            Resume(waiter);
    }
}

void RoutineScheduler::Stop(std::uint64_t id) {
    auto it = byId_.find(id);
    if (it != byId_.end()) Finish(*it->second);
}

void RoutineScheduler::StopAll(const Behaviour& owner) {
    if (owner.liveRoutines_ <= 0) return;
    auto it = byOwner_.find(owner.GetInstanceID());
    if (it == byOwner_.end()) return;
    // By index: finishing one may start or stop others of the same owner.
    for (std::size_t i = 0; i < it->second.size(); ++i) {
        RoutineRecord& r = *it->second[i];
        if (!r.done) Finish(r);
        // Routines started meanwhile may have rehashed the map, which invalidates iterators.
        // Finished entries stay in the vector until Compact, so the index keeps its place.
        it = byOwner_.find(owner.GetInstanceID());
        if (it == byOwner_.end()) return;
    }
}

[[gnu::always_inline]] inline bool RoutineScheduler::Due(const RoutineRecord& r, int frame, double time,
                                                         double realTime) {
    const RoutineWait& w = r.handle.promise().wait;
    if (w.frame >= frame) return false;  // never in the frame the wait began
    switch (w.kind) {
        case WaitKind::NextFrame: return true;
        case WaitKind::GameSeconds: return time + kTimeTolerance >= w.target;
        case WaitKind::RealSeconds: return realTime + kTimeTolerance >= w.target;
        case WaitKind::Until: {
            bool ready = false;
            bool ok = Guarded(r.owner.Get(), "routine predicate", [&] { ready = w.predicate && w.predicate(); });
            // A failed predicate ends its routine: true makes ResumeFrame go on to test
            // stopRequested, and it finishes the routine there.
            if (!ok) {
                const_cast<RoutineRecord&>(r).stopRequested = true;
                return true;
            }
            return ready;
        }
        case WaitKind::Child: return !IsRunning(w.child);
        case WaitKind::None: return true;
        // Left to ResumeEndOfFrame.
        case WaitKind::EndOfFrame: return false;
    }
    return false;
}

void RoutineScheduler::ResumeFrame() {
    Runtime* rt = Runtime::Current();
    int frame = rt->time().frameCount;
    double time = rt->time().time, realTime = rt->time().unscaledTime;
    std::size_t n = records_.size();  // routines started during this pass wait for the next frame
    for (std::size_t i = 0; i < n; ++i) {
        // Records and coroutine frames lie apart in memory: ask for the ones a few steps ahead early.
        if (i + kLookAhead < n) {
            const RoutineRecord& ahead = *records_[i + kLookAhead];
            __builtin_prefetch(&ahead);
            if (i + 2 * kLookAhead < n) __builtin_prefetch(records_[i + 2 * kLookAhead].get());
            if (ahead.handle) __builtin_prefetch(&ahead.handle.promise().wait);
            ahead.owner.Prefetch();
        }
        RoutineRecord& r = *records_[i];
        if (r.done || r.running) continue;
        // A dead owner ends the routine without resuming it. Passing this test is also what allows
        // ownerAlive to be true below.
        if (!r.owner) {
            Finish(r);
            continue;
        }
        if (!Due(r, frame, time, realTime)) continue;
        if (r.stopRequested) {
            Finish(r);
            continue;
        }
        Resume(r, true);
    }
    Compact();
}

// Tests the kind of wait but not its frame, so a wait begun in this frame's Update ends in the
// same frame. A routine that awaits EndOfFrame again while resumed here has had its turn in the
// loop and waits for the next pass.
void RoutineScheduler::ResumeEndOfFrame() {
    std::size_t n = records_.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineRecord& r = *records_[i];
        if (r.done || r.running || r.handle.promise().wait.kind != WaitKind::EndOfFrame) continue;
        Resume(r);
    }
    Compact();
}

void RoutineScheduler::Compact() {
    if (!needsCompaction_) return;
    needsCompaction_ = false;
    std::erase_if(records_, [this](const std::unique_ptr<RoutineRecord>& r) {
        if (!r->done) return false;
        byId_.erase(r->id);
        // The Ref keeps its id after the owner is destroyed, so the owner's entry is still found.
        if (auto it = byOwner_.find(r->owner.id()); it != byOwner_.end()) {
            std::erase(it->second, r.get());
            if (it->second.empty()) byOwner_.erase(it);
        }
        return true;
    });
    ENGINE_ASSERT(byId_.size() == records_.size(), "every routine record is found by its id");
}

void RoutineScheduler::KillAll() {
    for (auto& r : records_) {
        // Cleared so that Finish ends the routine instead of only requesting a stop.
        r->running = false;
        Finish(*r);
    }
    records_.clear();
    byId_.clear();
    byOwner_.clear();
    invokes_.clear();
}

// dueTime is a point in game time, not a delay: RunInvokes compares it with the clock.
void RoutineScheduler::Invoke(Behaviour& owner, std::string operation, double dueTime) {
    invokes_.push_back({Ref<Behaviour>(owner), std::move(operation), dueTime, false});
}

// Only marks the entries; IsInvoking skips them and RunInvokes drops them.
void RoutineScheduler::CancelInvoke(const Behaviour& owner, std::string_view operation, bool all) {
    if (invokes_.empty()) return;
    for (auto& inv : invokes_)
        if (inv.owner.id() == owner.GetInstanceID() && (all || inv.operation == operation)) inv.cancelled = true;
}

bool RoutineScheduler::IsInvoking(const Behaviour& owner, std::string_view operation) const {
    for (auto& inv : invokes_)
        if (!inv.cancelled && inv.owner.id() == owner.GetInstanceID() && inv.operation == operation) return true;
    return false;
}

void RoutineScheduler::RunInvokes() {
    if (invokes_.empty()) return;
    double now = Runtime::Current()->time().time;
    // Due entries leave invokes_ before the first one is called, so an operation may call Invoke
    // again; the new entry waits for a later RunInvokes.
    std::vector<PendingInvoke> due;
    std::erase_if(invokes_, [&](PendingInvoke& inv) {
        if (inv.cancelled || !inv.owner) return true;
        if (now + kTimeTolerance < inv.due) return false;
        due.push_back(inv);
        return true;
    });
    for (auto& inv : due) {
        Behaviour* b = inv.owner.Get();
        // An earlier call in this loop may have destroyed the owner.
        if (!b) continue;
        Guarded(b, inv.operation, [&] { Messages::Call(*b, inv.operation); });
    }
}

}  // namespace engine
