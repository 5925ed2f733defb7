#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {

class SceneObject;

/// The runtime's scenes: the build list, the loaded scenes (the persistent one
/// first, then in load order) and the queue of loads and unloads.
class SceneManagerState {
public:
    SceneManagerState();
    ~SceneManagerState();

    struct Registration {
        std::string name;
        SceneBuilder builder;
    };

    /// Where a new root object goes: the scene being built, else the active scene.
    SceneData* CreationTarget();
    void MoveToPersistent(SceneObject& object);
    /// The frame's scene step: advances the front operation of the queue.
    void Advance();
    /// Destroys every scene, the persistent one included (runtime shutdown).
    void DestroyAll();

    std::shared_ptr<AsyncOperation> Load(int registeredIndex, LoadSceneMode mode, bool immediate);
    std::shared_ptr<AsyncOperation> Failed(std::string error);
    std::shared_ptr<AsyncOperation> Unload(SceneData* scene);
    int FindRegistration(std::string_view name) const;

    /// A load or unload is queued and not yet done.
    bool Pending() const { return !queue_.empty(); }
    /// Counts finished loads and unloads: a different value means the set of scenes changed.
    std::uint64_t changes() const { return changes_; }

    SceneData* Find(int handle) const;
    SceneData* FindByName(std::string_view name) const;
    /// Visits every object of every loaded scene, depth first; stops when visit returns false.
    void ForEachObject(const std::function<bool(SceneObject&)>& visit) const;

    std::vector<Registration> build;
    std::vector<std::unique_ptr<SceneData>> loaded;
    SceneData* persistent = nullptr;
    SceneData* active = nullptr;
    SceneData* buildTarget = nullptr;
    int loadFrames = 1;
    Event<Scene, LoadSceneMode> sceneLoaded;
    Event<Scene> sceneUnloaded;

private:
    SceneData& NewScene(std::string name, int buildIndex);
    void Complete(AsyncOperation& op);
    void BuildNow(AsyncOperation& op);
    void UnloadNow(SceneData& scene);
    std::deque<std::shared_ptr<AsyncOperation>> queue_;
    int nextHandle_ = 1;
    std::uint64_t changes_ = 0;
};

}  // namespace engine
