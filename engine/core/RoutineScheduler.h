#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class Behaviour;

/// The scheduler's record of one started routine.
struct RoutineRecord {
    std::uint64_t id = 0;
    Routine::Handle handle;
    Ref<Behaviour> owner;
    std::uint64_t parent = 0;             // the routine that awaits this one as its child
    std::vector<std::uint64_t> children;  // routines started as children of this one, in start order
    std::vector<std::uint64_t> waiters;
    bool running = false;
    bool stopRequested = false;
    bool done = false;
};

/// Resumes routines at the frame's routine step and at its end, and runs the
/// delayed invocations by name.
class RoutineScheduler {
public:
    ~RoutineScheduler();

    RoutineHandle Start(Behaviour& owner, Routine routine, std::uint64_t parent = 0);
    void Stop(std::uint64_t id);
    void StopAll(const Behaviour& owner);
    bool IsRunning(std::uint64_t id) const;
    /// Resumes routines whose frame, time or predicate wait is over.
    void ResumeFrame();
    void ResumeEndOfFrame();
    void KillAll();
    /// Routines still running.
    std::size_t count() const {
        std::size_t n = 0;
        for (auto& r : records_) n += r->done ? 0 : 1;
        return n;
    }

    void Invoke(Behaviour& owner, std::string operation, double dueTime);
    void CancelInvoke(const Behaviour& owner, std::string_view operation, bool all);
    bool IsInvoking(const Behaviour& owner, std::string_view operation) const;
    void RunInvokes();

    /// Used by awaiting a Routine: runs it as a child; returns whether it is still running.
    bool StartChild(RoutineRecord& parent, Routine child);

private:
    /// ownerAlive: the caller has just seen the owner alive, so it is not looked up again.
    void Resume(RoutineRecord& record, bool ownerAlive = false);
    void Finish(RoutineRecord& record);
    void Compact();
    bool Due(const RoutineRecord& record, int frame, double time, double realTime);

    std::vector<std::unique_ptr<RoutineRecord>> records_;
    std::unordered_map<std::uint64_t, RoutineRecord*> byId_;
    // Each owner's routines in start order, so stopping them does not scan everyone's.
    std::unordered_map<InstanceId, std::vector<RoutineRecord*>> byOwner_;
    std::uint64_t nextId_ = 1;
    bool needsCompaction_ = false;
    struct PendingInvoke {
        Ref<Behaviour> owner;
        std::string operation;
        double due;
        bool cancelled;
    };
    std::vector<PendingInvoke> invokes_;
};

}  // namespace engine
