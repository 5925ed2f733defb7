#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Platform.h"
#include "engine/core/Profile.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace engine {

class Behaviour;
class Component;
class SceneObject;
class SceneManagerState;
class RoutineScheduler;
class SettingsStore;
class ResourceStore;
class ComponentCensus;
class Runtime;

/// The points of the frame at which engine services run, in frame order.
enum class FramePhase {
    Input,       ///< After input is latched: pointer events.
    FixedStep,   ///< After each FixedUpdate pass: the physics step and its events.
    Tweens,      ///< After routines.
    Navigation,  ///< After scene operations.
    Animation,
    Audio,
    Render,  ///< After LateUpdate.
};

/// An engine service (physics world, event system, tweens...). Made on first
/// use by Runtime::GetService and destroyed with the runtime, after the scenes.
class Service {
public:
    explicit Service(Runtime& runtime) : runtime_(runtime) {}
    virtual ~Service() = default;
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;
    /// Called at each phase the service subscribed to.
    virtual void OnPhase(FramePhase /*phase*/) {}
    Runtime& runtime() const { return runtime_; }

private:
    Runtime& runtime_;
};

struct RuntimeOptions {
    std::uint64_t seed = 12345;  ///< Seed of the runtime's random generator.
    std::string settingsPath;    ///< File of the stored settings; empty: the user's data folder.
    std::string contentDir;      ///< Folder of text resources; empty: none.
    int sceneLoadFrames = 1;     ///< Frames a scene load or unload takes. [>= 1]
    int screenWidth = 1920;      ///< Pixels.
    int screenHeight = 1080;     ///< Pixels.
    bool logToStderr = true;     ///< Print log lines on stderr.
};

/// The frame loop and owner of everything in a run: scenes, dispatch lists,
/// routines, input, time, settings, resources and services. One runtime lives
/// at a time; making one resets every static of the game.
class Runtime {
public:
    explicit Runtime(RuntimeOptions options = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    /// The live runtime, nullptr when none.
    static Runtime* Current() { return current_; }

    /// Runs one frame of realDeltaSeconds (clamped to the maximum step).
    void Tick(float realDeltaSeconds);
    /// Runs frames of delta until the predicate holds or maxFrames have run; returns whether it held.
    bool TickUntil(const std::function<bool()>& predicate, int maxFrames, float delta = 0.02f);
    void TickFrames(int frames, float delta = 0.02f);
    bool inFrame() const { return inFrame_; }

    const RuntimeOptions& options() const { return options_; }
    TimeState& time() { return time_; }
    RandomState& random() { return random_; }
    InputState& input() { return input_; }
    /// Where the frame's time goes; off until enabled.
    ProfileSink& profiler() { return profiler_; }
    SceneManagerState& scenes() { return *scenes_; }
    RoutineScheduler& routines() { return *routines_; }
    SettingsStore& settings();
    ResourceStore& resources() { return *resources_; }
    /// The live components by type (behind FindObjectOfType).
    ComponentCensus& census() { return *census_; }

    template <typename S>
    S& GetService() {
        auto it = services_.find(typeid(S));
        if (it != services_.end()) return static_cast<S&>(*it->second);
        auto service = std::make_unique<S>(*this);
        S& ref = *service;
        services_.emplace(typeid(S), std::move(service));
        serviceOrder_.push_back(&ref);
        return ref;
    }
    template <typename S>
    S* FindService() const {
        auto it = services_.find(typeid(S));
        return it == services_.end() ? nullptr : static_cast<S*>(it->second.get());
    }
    /// A service asks to be called at a phase; call from its constructor.
    void Subscribe(FramePhase phase, Service& service);

    // Platform state behind Cursor and Screen.
    bool cursorVisible = true;
    CursorLockMode cursorLock = CursorLockMode::None;
    int screenWidth = 1920;
    int screenHeight = 1080;

    // Used by the scene model.
    void OnAttached(Component& component, std::uint8_t hookMask);
    void OnDetached(Behaviour& behaviour);
    /// Mirrors whether a behaviour takes frame calls into the dispatch lists.
    void RefreshRunnable(Behaviour& behaviour);
    /// The Update pass of the frame alone (the frame loop calls it; benchmarks too).
    void UpdatePass();
    void Wake(Behaviour& behaviour);
    void QueueDestroy(Object& object, double atTime);
    bool building() const { return buildDepth_ > 0; }
    void BeginBuild() { ++buildDepth_; }
    void EndBuild();
    /// Runs the end-of-frame destruction now.
    void FlushDestroyed();

private:
    void RunStarts();
    struct DispatchList {
        std::vector<Behaviour*> items;
        // Kept beside the pointers so the hot loop touches a behaviour only to call it.
        std::vector<std::uint8_t> runnable;
    };
    void RunList(DispatchList& list, int hook);
    void RunPhase(FramePhase phase);
    void CompactLists();

    static Runtime* current_;
    RuntimeOptions options_;
    TimeState time_;
    RandomState random_;
    InputState input_;
    ProfileSink profiler_;
    int lastPhase_ = -1;  // the frame's latest FramePhase, for the order check
    std::unique_ptr<SceneManagerState> scenes_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<SettingsStore> settings_;
    std::unique_ptr<ResourceStore> resources_;
    std::unique_ptr<ComponentCensus> census_;
    std::unordered_map<std::type_index, std::unique_ptr<Service>> services_;
    std::vector<Service*> serviceOrder_;
    std::vector<std::vector<Service*>> phaseServices_;

    DispatchList updateList_, lateUpdateList_, fixedUpdateList_;
    bool listsNeedCompaction_ = false;
    std::vector<Ref<Behaviour>> pendingStart_;
    std::vector<Ref<Behaviour>> pendingAwake_;
    struct PendingDestroy {
        Ref<Object> object;
        double atTime;
    };
    std::vector<PendingDestroy> destroyQueue_;
    int buildDepth_ = 0;
    bool inFrame_ = false;
    int logSink_ = 0;
};

/// Defers Awake and OnEnable of objects made inside it until the outermost
/// scope closes, so set-up code can fill fields first (scene builders and
/// prefab recipes run inside one).
class BuildScope {
public:
    BuildScope();
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
};

}  // namespace engine
