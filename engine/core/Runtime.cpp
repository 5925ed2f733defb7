/*
 * Owns the services of the one live Runtime and drives each frame. Tick fixes the order: time and
 * input, fixed steps, Start and Update, routines, tweens, scenes, navigation, animation, audio,
 * LateUpdate, rendering, then end-of-frame routines and queued destruction. Behaviours enter
 * through OnAttached, wake at once or when the outermost BuildScope closes if their object is
 * active, start in a later frame, and run from dispatch lists that pair a pointer with a runnable
 * byte. Detaching only blanks a slot, and the lists are compacted at the frame's end, so passes
 * can walk them by index.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "engine/core/Assert.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentCensus.h"
#include "engine/core/Dispatch.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneManagerState.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Settings.h"
#include "engine/core/Static.h"

namespace engine {

Runtime* Runtime::current_ = nullptr;

namespace {
enum Hook { kUpdate, kLateUpdate, kFixedUpdate };
// Render must stay the last FramePhase, since phaseServices_ gets one list for each value up to
// it.
constexpr int kPhaseCount = static_cast<int>(FramePhase::Render) + 1;
}  // namespace

// random_ is seeded from options_, so options_ must be declared before it in the class. The throw
// comes before current_ is set, which leaves the first runtime in place.
Runtime::Runtime(RuntimeOptions options) : options_(std::move(options)), random_(options_.seed) {
    if (current_) throw std::logic_error("only one Runtime may live at a time");
    current_ = this;
    Input::Attach(&input_, &Log::Error);
    ResetStatics();
    screenWidth = options_.screenWidth;
    screenHeight = options_.screenHeight;
    phaseServices_.resize(kPhaseCount);
    scenes_ = std::make_unique<SceneManagerState>();
    scenes_->loadFrames = std::max(1, options_.sceneLoadFrames);
    routines_ = std::make_unique<RoutineScheduler>();
    resources_ = std::make_unique<ResourceStore>(options_.contentDir);
    census_ = std::make_unique<ComponentCensus>();
    if (options_.logToStderr) {
        logSink_ = Log::AddSink([](const LogLine& line) {
            std::fprintf(stderr, "[%d %.2fs] %s: %s\n", line.frame, line.time,
                         std::string(LogTypeName(line.type)).c_str(), line.text.c_str());
        });
    }
}

Runtime::~Runtime() {
    // Routines first, so their scope guards still see live objects; then the
    // scenes (OnDisable, OnDestroy); then the services the components used.
    routines_->KillAll();
    scenes_->DestroyAll();
    // OnDisable and OnDestroy may have started routines while the scenes went down.
    routines_->KillAll();
    for (auto it = serviceOrder_.rbegin(); it != serviceOrder_.rend(); ++it) {
        for (auto& [type, service] : services_)
            if (service.get() == *it) {
                // The emptied entry stays in the map until clear, so services can go in the
                // reverse of serviceOrder_ without disturbing the walk.
                service.reset();
                break;
            }
    }
    services_.clear();
    if (settings_) settings_->Save();
    if (logSink_) Log::RemoveSink(logSink_);
    Input::Detach(&input_);
    current_ = nullptr;
    ResetStatics();
}

// Made on first use, so a run that never asks for settings saves none at shutdown.
SettingsStore& Runtime::settings() {
    if (!settings_)
        settings_ = std::make_unique<SettingsStore>(options_.settingsPath.empty() ? DefaultSettingsPath()
                                                                                  : options_.settingsPath);
    return *settings_;
}

void Runtime::Subscribe(FramePhase phase, Service& service) {
    phaseServices_[static_cast<std::size_t>(phase)].push_back(&service);
}

void Runtime::RunPhase(FramePhase phase) {
    ENGINE_ASSERT(inFrame_, "engine services run inside a frame");
    // An equal phase is allowed because FixedStep may run several times in a frame.
    ENGINE_ASSERT(static_cast<int>(phase) >= lastPhase_, "the frame's phases run in frame order");
    lastPhase_ = static_cast<int>(phase);
    auto& list = phaseServices_[static_cast<std::size_t>(phase)];
    // By index with a fresh size each round, so a service may subscribe another from OnPhase; one
    // that joins the running phase is called in this same pass.
    for (std::size_t i = 0; i < list.size(); ++i) {
        Service* s = list[i];
        Guarded(nullptr, "engine service", [&] { s->OnPhase(phase); });
    }
}

// A behaviour goes only into the lists its hookMask names, with runnable at 0 until
// RefreshRunnable finds it started and enabled.
void Runtime::OnAttached(Component& component, std::uint8_t hookMask) {
    census_->Add(component);
    Behaviour* b = AsBehaviour(&component);
    if (!b) return;
    b->createdFrame_ = time_.frameCount;
    b->hookMask_ = hookMask;
    auto list = [b](DispatchList& l, std::int32_t& index) {
        index = static_cast<std::int32_t>(l.items.size());
        l.items.push_back(b);
        l.runnable.push_back(0);
    };
    if (hookMask & kHookUpdate) list(updateList_, b->updateIndex_);
    if (hookMask & kHookLateUpdate) list(lateUpdateList_, b->lateUpdateIndex_);
    if (hookMask & kHookFixedUpdate) list(fixedUpdateList_, b->fixedUpdateIndex_);
    pendingStart_.emplace_back(*b);
    if (building()) pendingAwake_.emplace_back(*b);
    else if (b->gameObject().activeInHierarchy()) Wake(*b);
}

// Blanks the slot instead of erasing it, since a pass may be walking the list by index; runnable 0
// makes RunHook skip the null. An index of -1 keeps RefreshRunnable off a slot that no longer
// belongs to b.
void Runtime::OnDetached(Behaviour& b) {
    auto drop = [&](DispatchList& list, std::int32_t& index) {
        auto i = static_cast<std::size_t>(index);
        if (index >= 0 && i < list.items.size() && list.items[i] == &b) {
            list.items[i] = nullptr;
            list.runnable[i] = 0;
            listsNeedCompaction_ = true;
        }
        index = -1;
    };
    drop(updateList_, b.updateIndex_);
    drop(lateUpdateList_, b.lateUpdateIndex_);
    drop(fixedUpdateList_, b.fixedUpdateIndex_);
}

// The byte is a copy of started_ and enableState_, so a change to either must be followed by this
// call; RunHook looks at nothing else to decide.
void Runtime::RefreshRunnable(Behaviour& b) {
    std::uint8_t on = b.started_ && b.enableState_ ? 1 : 0;
    if (b.updateIndex_ >= 0) updateList_.runnable[static_cast<std::size_t>(b.updateIndex_)] = on;
    if (b.lateUpdateIndex_ >= 0) lateUpdateList_.runnable[static_cast<std::size_t>(b.lateUpdateIndex_)] = on;
    if (b.fixedUpdateIndex_ >= 0) fixedUpdateList_.runnable[static_cast<std::size_t>(b.fixedUpdateIndex_)] = on;
}

void Runtime::Wake(Behaviour& b) {
    if (b.awoken_) return;
    if (building()) {
        pendingAwake_.emplace_back(b);
        return;
    }
    // Set before the call so that a nested Wake returns at the top. The Ref is needed because
    // Awake may destroy its own component.
    b.awoken_ = true;
    Ref<Behaviour> ref(b);
    Guarded(&b, "Awake", [&] { b.Awake(); });
    if (Behaviour* alive = ref.Get()) alive->SyncEnabledState();
}

// Only the outermost scope wakes anything: with buildDepth_ at 2 the first call takes it to 1 and
// returns, the second takes it to 0 and goes through the queue. A behaviour queued twice wakes
// once, and one whose object is inactive leaves the queue unwoken.
void Runtime::EndBuild() {
    if (--buildDepth_ > 0) return;
    // Wake in creation order; components made while waking wake at once.
    auto pending = std::move(pendingAwake_);
    pendingAwake_.clear();
    for (auto& ref : pending) {
        Behaviour* b = ref.Get();
        if (b && !b->awoken_ && b->gameObject().activeInHierarchy()) Wake(*b);
    }
}

// Both ends look the runtime up, so the same one must be current at both or its build depth no
// longer balances.
BuildScope::BuildScope() {
    if (Runtime* rt = Runtime::Current()) rt->BeginBuild();
}

BuildScope::~BuildScope() {
    if (Runtime* rt = Runtime::Current()) rt->EndBuild();
}

// The object lives on until FlushDestroyed finds it due; destroyPending_ marks only one whose time
// has already come. Queued twice, it is destroyed once, as the second Ref then reads empty.
void Runtime::QueueDestroy(Object& object, double atTime) {
    if (atTime <= time_.time) object.destroyPending_ = true;
    destroyQueue_.push_back({Ref<Object>(object), atTime});
}

void Runtime::FlushDestroyed() {
    // OnDestroy may destroy more; keep going until nothing due is left.
    for (std::size_t guard = 0; guard < 64 && !destroyQueue_.empty(); ++guard) {
        std::vector<PendingDestroy> due;
        std::vector<PendingDestroy> later;
        for (auto& p : destroyQueue_) {
            if (!p.object) continue;
            if (p.atTime <= time_.time + 1e-6) due.push_back(p);
            else later.push_back(p);
        }
        // Stored before any object is destroyed, so that what OnDestroy queues is added to it and
        // seen in the next round.
        destroyQueue_ = std::move(later);
        if (due.empty()) break;
        for (auto& p : due)
            if (Object* o = p.object.Get()) DestroyNowInternal(*o);
    }
}

void Runtime::RunStarts() {
    if (pendingStart_.empty()) return;
    auto pending = std::move(pendingStart_);
    pendingStart_.clear();
    std::vector<Ref<Behaviour>> keep;
    for (auto& ref : pending) {
        Behaviour* b = ref.Get();
        if (!b || b->started_) continue;
        // Made in frame 10, a behaviour is kept while frameCount is 10 and starts in frame 11 at
        // the earliest.
        if (b->createdFrame_ >= time_.frameCount || !b->enableState_) {
            keep.push_back(ref);  // made this frame, or not enabled yet
            continue;
        }
        b->started_ = true;
        // Comes before Start, which may destroy b. Update can then follow in this same frame, but
        // FixedUpdate only from the next, because the fixed steps precede RunStarts.
        RefreshRunnable(*b);
        Guarded(b, "Start", [b] { b->Start(); });
    }
    // Components made during Start join the ones kept for later.
    keep.insert(keep.end(), pendingStart_.begin(), pendingStart_.end());
    pendingStart_ = std::move(keep);
}

namespace {
// One loop per hook, so the call in the hot loop is a plain virtual call.
template <void (Behaviour::*Hook)()>
void RunHook(std::vector<Behaviour*>& items, std::vector<std::uint8_t>& runnable, std::string_view what) {
    // Components added during the pass wait for the next frame (they have not started).
    const std::size_t n = items.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Tested before the pointer is used, since a detached behaviour leaves null with runnable
        // 0. Clearing the byte during a pass also skips a behaviour not reached yet.
        if (!runnable[i]) continue;
        Behaviour* b = items[i];
        Guarded(b, what, [b] { (b->*Hook)(); });
    }
}
}  // namespace

void Runtime::RunList(DispatchList& list, int hook) {
    switch (hook) {
        case kUpdate: RunHook<&Behaviour::Update>(list.items, list.runnable, "Update"); break;
        case kLateUpdate: RunHook<&Behaviour::LateUpdate>(list.items, list.runnable, "LateUpdate"); break;
        case kFixedUpdate: RunHook<&Behaviour::FixedUpdate>(list.items, list.runnable, "FixedUpdate"); break;
    }
}

void Runtime::CompactLists() {
    if (!listsNeedCompaction_) return;
    listsNeedCompaction_ = false;
    auto compact = [](DispatchList& list, std::int32_t Behaviour::*index) {
        // Packs in place: out never passes i, so no unread entry is overwritten. A, null, C
        // becomes A, C, and C's index drops from 2 to 1.
        std::size_t out = 0;
        for (std::size_t i = 0; i < list.items.size(); ++i) {
            if (!list.items[i]) continue;
            list.items[i]->*index = static_cast<std::int32_t>(out);
            list.runnable[out] = list.runnable[i];
            list.items[out++] = list.items[i];
        }
        list.items.resize(out);
        list.runnable.resize(out);
    };
    compact(updateList_, &Behaviour::updateIndex_);
    compact(lateUpdateList_, &Behaviour::lateUpdateIndex_);
    compact(fixedUpdateList_, &Behaviour::fixedUpdateIndex_);
}

void Runtime::Tick(float realDeltaSeconds) {
    if (inFrame_) {
        Log::Error("Runtime::Tick called from inside a frame");
        return;
    }
    inFrame_ = true;
    lastPhase_ = -1;
    // Raised before anything runs, since routine waits and RunStarts compare against the frame
    // number.
    ++time_.frameCount;
    profiler_.BeginFrame();

    {
        ENGINE_PROFILE_PHASE(profiler_, Input);
        // 1. Time.
        float real = std::clamp(realDeltaSeconds, 0.0f, time_.maximumDeltaTime);
        time_.unscaledDeltaTime = real;
        time_.deltaTime = real * time_.timeScale;
        time_.unscaledTime += real;
        time_.time += time_.deltaTime;

        // 2. Input, then pointer events.
        input_.Latch(time_.deltaTime);
        RunPhase(FramePhase::Input);
    }
    {
        ENGINE_PROFILE_PHASE(profiler_, FixedStep);
        // 3. Fixed steps for the accumulated game time.
        time_.fixedAccumulator += time_.deltaTime;
        const double fixed = time_.fixedDeltaTime;
        // With a maximumDeltaTime of 0.25 and a step of 0.1 this allows 2 + 1 = 3 steps. A time
        // scale of 2 can bring in 0.5 s, five steps' worth; three run and the remainder is dropped
        // after the loop, so no backlog builds up from frame to frame.
        int maxSteps = std::max(1, static_cast<int>(time_.maximumDeltaTime / time_.fixedDeltaTime) + 1);
        while (fixed > 0 && time_.fixedAccumulator + 1e-7 >= fixed && maxSteps-- > 0) {
            time_.fixedAccumulator -= fixed;
            time_.fixedTime += fixed;
            time_.inFixedStep = true;
            RunList(fixedUpdateList_, kFixedUpdate);
            RunPhase(FramePhase::FixedStep);
            time_.inFixedStep = false;
        }
        if (maxSteps <= 0) time_.fixedAccumulator = 0;
    }
    ENGINE_ASSERT(!time_.inFixedStep, "the fixed step is over before Update");
    {
        ENGINE_PROFILE_PHASE(profiler_, Update);
        // 4. Start, then Update.
        RunStarts();
        UpdatePass();
    }
    {
        ENGINE_PROFILE_PHASE(profiler_, Routines);
        // 5. Routines and delayed invocations.
        routines_->ResumeFrame();
        // After the routines, so a call that one of them schedules for the current time still runs
        // this frame.
        routines_->RunInvokes();
    }
    {
        ENGINE_PROFILE_PHASE(profiler_, Tweens);
        // 6. Tweens.
        RunPhase(FramePhase::Tweens);
    }
    // 7. Scene operations, navigation, animation, audio.
    {
        ENGINE_PROFILE_PHASE(profiler_, Scenes);
        scenes_->Advance();
    }
    {
        ENGINE_PROFILE_PHASE(profiler_, Navigation);
        RunPhase(FramePhase::Navigation);
    }
    {
        ENGINE_PROFILE_PHASE(profiler_, Animation);
        RunPhase(FramePhase::Animation);
    }
    {
        ENGINE_PROFILE_PHASE(profiler_, Audio);
        RunPhase(FramePhase::Audio);
    }
    {
        ENGINE_PROFILE_PHASE(profiler_, LateUpdate);
        // 8. LateUpdate.
        RunList(lateUpdateList_, kLateUpdate);
    }
    {
        ENGINE_PROFILE_PHASE(profiler_, Render);
        // 9. Rendering.
        RunPhase(FramePhase::Render);
    }
    {
        ENGINE_PROFILE_PHASE(profiler_, EndOfFrame);
        // 10. End of frame: routines, then the destroyed go.
        routines_->ResumeEndOfFrame();
        // After the end-of-frame routines, which can still reach objects queued for destruction.
        // Compaction follows, when no pass is walking the lists.
        FlushDestroyed();
        CompactLists();
    }
    profiler_.EndFrame();
    inFrame_ = false;
}

void Runtime::UpdatePass() { RunList(updateList_, kUpdate); }

// Tests before each tick and once after the last: a maxFrames of 3 means up to three ticks and
// four tests, and 0 only tests.
bool Runtime::TickUntil(const std::function<bool()>& predicate, int maxFrames, float delta) {
    for (int i = 0; i < maxFrames; ++i) {
        if (predicate()) return true;
        Tick(delta);
    }
    return predicate();
}

void Runtime::TickFrames(int frames, float delta) {
    for (int i = 0; i < frames; ++i) Tick(delta);
}

}  // namespace engine
