#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/ObjectList.h"

namespace engine {

class SceneObject;

/// What a loaded scene holds. Owned by the scene manager; game code sees it
/// through the Scene handle.
class SceneData {
public:
    std::string name;
    int buildIndex = -1;
    int handle = 0;
    bool isLoaded = false;
    bool persistent = false;
    ObjectList roots;

    ~SceneData();
};

/// A value handle to a scene; reads as not loaded once the scene is gone.
class Scene {
public:
    Scene() = default;
    explicit Scene(int handle) : handle_(handle) {}

    bool IsValid() const;
    bool isLoaded() const;
    std::string name() const;
    int buildIndex() const;
    int handle() const { return handle_; }
    std::vector<SceneObject*> GetRootGameObjects() const;
    int rootCount() const;
    SceneData* data() const;

    friend bool operator==(const Scene& a, const Scene& b) { return a.handle_ == b.handle_; }

private:
    int handle_ = 0;
};

enum class LoadSceneMode { Single, Additive };

/// Progress of an asynchronous scene load or unload.
class AsyncOperation {
public:
    bool isDone() const { return done_; }
    /// From 0 to 1; 1 once done.
    float progress() const { return progress_; }
    /// True when the operation could not run (an unknown scene, say); it is then done at once.
    bool failed() const { return failed_; }
    const std::string& error() const { return error_; }
    /// The scene loaded or unloaded.
    Scene scene() const { return scene_; }
    /// Raised once when the operation finishes, failed or not.
    Event<AsyncOperation&> completed;

private:
    friend class SceneManager;
    friend class SceneManagerState;
    bool done_ = false;
    bool failed_ = false;
    bool unload_ = false;
    float progress_ = 0;
    int framesLeft_ = 0;
    int framesTotal_ = 1;
    int registeredIndex_ = -1;
    LoadSceneMode mode_ = LoadSceneMode::Single;
    std::string error_;
    Scene scene_;
};

/// Builds the objects of a scene; runs with Awake deferred until it returns,
/// so fields set here are seen by Awake, as a stored scene's values would be.
using SceneBuilder = std::function<void(Scene)>;

/// Scene registration and loading for the current runtime. Loads and unloads
/// run one after another, each over a configurable number of frames (at least
/// one), at the scene step of the frame.
class SceneManager {
public:
    /// Registers a scene under the next build index; returns that index.
    static int AddToBuild(std::string name, SceneBuilder builder);
    static int sceneCountInBuildSettings();
    /// Name of the scene registered at a build index, empty if none.
    static std::string GetSceneNameByBuildIndex(int index);
    static bool IsRegistered(std::string_view name);

    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    /// Loads at once when called outside a frame; inside a frame it completes at this frame's scene step.
    static void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene scene);

    static Scene GetActiveScene();
    static bool SetActiveScene(Scene scene);
    static Scene GetSceneByName(std::string_view name);
    static Scene GetSceneAt(int index);
    /// Loaded scenes, the persistent one not counted.
    static int sceneCount();
    /// Frames a load or unload takes. [>= 1]
    static void loadFrames(int frames);
    static int loadFrames();
    /// The scene objects moved by DontDestroyOnLoad live in.
    static Scene persistentScene();

    /// Raised after a scene's objects have been built and woken.
    static Event<Scene, LoadSceneMode>& sceneLoaded();
    /// Raised once a scene's objects are gone; its name can still be read in the handler.
    static Event<Scene>& sceneUnloaded();
};

}  // namespace engine
