/*
 * Keeps the loaded scenes of a run and carries out loading and unloading. A Scene is only an
 * integer handle, looked up in the live runtime's list on every call, so it may outlive its scene.
 * The static SceneManager functions check names and indices, then pass requests to
 * SceneManagerState, which queues an operation; Advance counts down the front one and completes it
 * by building or unloading. An immediate load requested outside a frame skips the queue. The find
 * functions at the end walk the same list, persistent scene included.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManagerState.h"
#include "engine/core/SceneObject.h"

namespace engine {

namespace {
SceneManagerState* State() {
    Runtime* rt = Runtime::Current();
    return rt ? &rt->scenes() : nullptr;
}

// Visits the parent before its children, depth first. The go flag is shared by reference, so one
// false from a visit ends every level of the recursion and the caller's loops too.
void VisitTree(SceneObject& o, const std::function<bool(SceneObject&)>& visit, bool& go) {
    if (!go) return;
    if (!visit(o)) {
        go = false;
        return;
    }
    // A visit may add children; walk by slot.
    const ObjectList& children = o.children();
    for (std::size_t i = 0; go && i < children.slotCount(); ++i)
        if (SceneObject* child = children.slot(i)) VisitTree(*child, visit, go);
}
}  // namespace

SceneData::~SceneData() {
    while (!roots.empty()) roots.PopBack();
}

// Gives nullptr once the scene has left the loaded list, which is what the accessors below test
// for. Don't keep the pointer across code that may unload scenes; keep the handle.
SceneData* Scene::data() const {
    auto* s = State();
    return s ? s->Find(handle_) : nullptr;
}
bool Scene::IsValid() const { return data() != nullptr; }
bool Scene::isLoaded() const {
    SceneData* d = data();
    return d && d->isLoaded;
}
std::string Scene::name() const {
    SceneData* d = data();
    return d ? d->name : std::string();
}
// -1 means either no such scene or one not made from a registration, such as "Untitled".
int Scene::buildIndex() const {
    SceneData* d = data();
    return d ? d->buildIndex : -1;
}
std::vector<SceneObject*> Scene::GetRootGameObjects() const {
    std::vector<SceneObject*> out;
    if (SceneData* d = data())
        for (auto& r : d->roots) out.push_back(r.get());
    return out;
}
int Scene::rootCount() const {
    SceneData* d = data();
    return d ? static_cast<int>(d->roots.size()) : 0;
}

// The persistent scene is made first and NewScene appends, so it stays at the front of loaded;
// walks in list order reach it before the others, and DestroyAll tests the front for it.
SceneManagerState::SceneManagerState() {
    persistent = &NewScene("DontDestroyOnLoad", -1);
    persistent->persistent = true;
    persistent->isLoaded = true;
    active = &NewScene("Untitled", -1);
    active->isLoaded = true;
}

SceneManagerState::~SceneManagerState() = default;

// The returned reference survives growth of the list, since the list owns scenes through pointers.
// The scene isn't marked loaded here: that is left to the caller, because BuildNow must fill it
// first.
SceneData& SceneManagerState::NewScene(std::string name, int buildIndex) {
    auto scene = std::make_unique<SceneData>();
    scene->name = std::move(name);
    scene->buildIndex = buildIndex;
    scene->handle = nextHandle_++;
    SceneData& ref = *scene;
    loaded.push_back(std::move(scene));
    return ref;
}

// A scene being built takes precedence over the active one, so objects made by its builder land in
// it. With neither, a fresh "Untitled" scene is made, so the result is never null.
SceneData* SceneManagerState::CreationTarget() {
    if (buildTarget) return buildTarget;
    if (!active) {
        active = &NewScene("Untitled", -1);
        active->isLoaded = true;
    }
    return active;
}

// The object leaves its parent or scene and becomes a root of the persistent scene, with its whole
// subtree marked as belonging there. One already in that scene keeps its place, even as a child.
void SceneManagerState::MoveToPersistent(SceneObject& object) {
    if (object.scene_ == persistent) return;
    std::unique_ptr<SceneObject> owned = object.DetachFromOwner();
    if (!owned) return;
    object.SetSceneRecursive(persistent);
    persistent->roots.Add(std::move(owned));
}

SceneData* SceneManagerState::Find(int handle) const {
    for (auto& s : loaded)
        if (s->handle == handle) return s.get();
    return nullptr;
}

// With several scenes of one name, the earliest loaded wins. The persistent scene is skipped, so
// it can't be reached by name.
SceneData* SceneManagerState::FindByName(std::string_view name) const {
    for (auto& s : loaded)
        if (!s->persistent && s->name == name) return s.get();
    return nullptr;
}

int SceneManagerState::FindRegistration(std::string_view name) const {
    for (std::size_t i = 0; i < build.size(); ++i)
        if (build[i].name == name) return static_cast<int>(i);
    return -1;
}

// Both loops go by index and test the size again on each turn, because a visit may create roots or
// scenes while the walk is under way.
void SceneManagerState::ForEachObject(const std::function<bool(SceneObject&)>& visit) const {
    bool go = true;
    for (std::size_t s = 0; go && s < loaded.size(); ++s) {
        SceneData& scene = *loaded[s];
        for (std::size_t i = 0; go && i < scene.roots.slotCount(); ++i)
            if (SceneObject* root = scene.roots.slot(i)) VisitTree(*root, visit, go);
    }
}

// The operation is born finished and never enters the queue, so code waiting for it to be done
// doesn't hang; it must check for failure separately. The completed event isn't invoked.
std::shared_ptr<AsyncOperation> SceneManagerState::Failed(std::string error) {
    Log::Error(error);
    auto op = std::make_shared<AsyncOperation>();
    op->failed_ = true;
    op->done_ = true;
    op->progress_ = 1;
    op->error_ = std::move(error);
    return op;
}

// The index must already be checked against build, as BuildNow uses it directly. With loadFrames
// at 3, an asynchronous load gets 3 frames and an immediate one 0.
std::shared_ptr<AsyncOperation> SceneManagerState::Load(int registeredIndex, LoadSceneMode mode, bool immediate) {
    auto op = std::make_shared<AsyncOperation>();
    op->registeredIndex_ = registeredIndex;
    op->mode_ = mode;
    op->framesTotal_ = immediate ? 0 : std::max(1, loadFrames);
    op->framesLeft_ = op->framesTotal_;
    // During a frame even an immediate load is queued, so the running scene isn't torn down
    // beneath its own callbacks. Having 0 frames left, it completes on the first Advance that
    // finds it at the front.
    if (immediate && !Runtime::Current()->inFrame()) {
        Complete(*op);
        return op;
    }
    queue_.push_back(op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManagerState::Unload(SceneData* scene) {
    if (!scene || scene->persistent) return Failed("Unloading failed: the scene is not loaded or cannot be unloaded");
    for (auto& queued : queue_)
        if (queued->unload_ && queued->scene_.handle() == scene->handle) return queued;  // already on its way out
    auto op = std::make_shared<AsyncOperation>();
    op->unload_ = true;
    // The handle is kept rather than the pointer, because an earlier operation in the queue may
    // remove the scene first.
    op->scene_ = Scene(scene->handle);
    op->framesTotal_ = std::max(1, loadFrames);
    op->framesLeft_ = op->framesTotal_;
    queue_.push_back(op);
    return op;
}

// Only the front operation moves, and at most one completes per call. With 3 frames in total,
// progress reads 0.3, then 0.6; the third call sets 0.9 and goes straight on to Complete, which
// makes it 1.
void SceneManagerState::Advance() {
    if (queue_.empty()) return;
    auto op = queue_.front();
    if (op->framesLeft_ > 0) --op->framesLeft_;
    if (op->framesTotal_ > 0)
        op->progress_ = 0.9f * static_cast<float>(op->framesTotal_ - op->framesLeft_) / op->framesTotal_;
    if (op->framesLeft_ > 0) return;
    // Taken off the queue before completing, so callbacks may queue more work; the local pointer
    // keeps the operation alive meanwhile.
    queue_.pop_front();
    Complete(*op);
}

void SceneManagerState::Complete(AsyncOperation& op) {
    if (op.unload_) {
        // The scene may be gone already, for instance after a Single load ahead in the queue; the
        // operation still finishes normally.
        if (SceneData* s = Find(op.scene_.handle())) UnloadNow(*s);
    } else {
        BuildNow(op);
    }
    ++changes_;
    // Marked done before the event, so listeners see the finished state.
    op.done_ = true;
    op.progress_ = 1;
    op.completed.Invoke(op);
}

void SceneManagerState::BuildNow(AsyncOperation& op) {
    const Registration& reg = build[static_cast<std::size_t>(op.registeredIndex_)];
    if (op.mode_ == LoadSceneMode::Single) {
        // Handles are collected first because UnloadNow erases from loaded, and each is looked up
        // again because unloading one scene runs callbacks that may affect the others.
        std::vector<int> handles;
        for (auto& s : loaded)
            if (!s->persistent) handles.push_back(s->handle);
        for (int h : handles)
            if (SceneData* s = Find(h)) UnloadNow(*s);
    }
    SceneData& scene = NewScene(reg.name, op.registeredIndex_);
    int handle = scene.handle;
    op.scene_ = Scene(handle);
    // Saved and put back so that a build started within another returns object creation to the
    // outer scene.
    SceneData* previousTarget = buildTarget;
    buildTarget = &scene;
    {
        BuildScope scope;
        SceneBuilder builder = reg.builder;  // the builder may register scenes
        Guarded(nullptr, "scene builder '" + reg.name + "'", [&] { builder(Scene(handle)); });
        // Set before the build scope closes, so the scene already counts as loaded when the
        // deferred Awake and OnEnable calls run.
        scene.isLoaded = true;
    }  // Awake and OnEnable of everything built, objects they make land in this scene too
    buildTarget = previousTarget;
    // An additive load leaves the active scene alone unless there is none. The switch comes after
    // Awake but before the sceneLoaded listeners.
    if (op.mode_ == LoadSceneMode::Single || !active) active = Find(handle);
    sceneLoaded.Invoke(Scene(handle), op.mode_);
}

void SceneManagerState::UnloadNow(SceneData& scene) {
    int handle = scene.handle;
    // Destroying one root may take others with it or change the list, so weak references are
    // gathered first and those that no longer resolve are skipped.
    std::vector<Ref<SceneObject>> roots;
    for (auto& r : scene.roots) roots.emplace_back(*r);
    for (auto& r : roots)
        if (SceneObject* o = r.Get()) DestroyNowInternal(*o);
    // Looked up afresh, since destruction may have run code that removed this scene.
    SceneData* s = Find(handle);
    if (!s) return;
    s->isLoaded = false;
    if (active == s) {
        // The earliest loaded remaining scene takes over. If there is none, active stays null
        // until CreationTarget or a load sets it.
        active = nullptr;
        for (auto& other : loaded)
            if (!other->persistent && other.get() != s) {
                active = other.get();
                break;
            }
    }
    if (buildTarget == s) buildTarget = nullptr;
    // Listeners can still read the scene's name; it is gone right after.
    sceneUnloaded.Invoke(Scene(handle));
    for (auto it = loaded.begin(); it != loaded.end(); ++it) {
        if (it->get() == s) {
            // Ownership is moved out first, so the scene data is destroyed after its entry has
            // left the list.
            std::unique_ptr<SceneData> owned = std::move(*it);
            loaded.erase(it);
            break;
        }
    }
}

void SceneManagerState::DestroyAll() {
    // Pending operations are dropped without completing, so their completed events don't fire.
    queue_.clear();
    // Non-persistent scenes first, newest last to go... then the persistent scene.
    while (loaded.size() > 1 || (!loaded.empty() && !loaded.front()->persistent)) {
        // Searched again from the back on each turn, because unloading can add or remove scenes.
        SceneData* victim = nullptr;
        for (auto it = loaded.rbegin(); it != loaded.rend(); ++it)
            if (!(*it)->persistent) {
                victim = it->get();
                break;
            }
        if (!victim) break;
        UnloadNow(*victim);
    }
    if (persistent) {
        std::vector<Ref<SceneObject>> roots;
        for (auto& r : persistent->roots) roots.emplace_back(*r);
        for (auto& r : roots)
            if (SceneObject* o = r.Get()) DestroyNowInternal(*o);
    }
    loaded.clear();
    persistent = active = buildTarget = nullptr;
}

// --- static facade ---------------------------------------------------------

int SceneManager::AddToBuild(std::string name, SceneBuilder builder) {
    auto* s = State();
    if (!s) return -1;
    // Registering a name again swaps the builder but keeps the index, so indices already handed
    // out stay valid.
    if (int existing = s->FindRegistration(name); existing >= 0) {
        s->build[static_cast<std::size_t>(existing)].builder = std::move(builder);
        return existing;
    }
    s->build.push_back({std::move(name), std::move(builder)});
    return static_cast<int>(s->build.size()) - 1;
}

int SceneManager::sceneCountInBuildSettings() {
    auto* s = State();
    return s ? static_cast<int>(s->build.size()) : 0;
}

std::string SceneManager::GetSceneNameByBuildIndex(int index) {
    auto* s = State();
    if (!s || index < 0 || index >= static_cast<int>(s->build.size())) return {};
    return s->build[static_cast<std::size_t>(index)].name;
}

SceneBuilder SceneManager::GetBuilderByBuildIndex(int index) {
    auto* s = State();
    if (!s || index < 0 || index >= static_cast<int>(s->build.size())) return {};
    return s->build[static_cast<std::size_t>(index)].builder;
}

bool SceneManager::IsRegistered(std::string_view name) {
    auto* s = State();
    return s && s->FindRegistration(name) >= 0;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    auto* s = State();
    // Null means there is no runtime; an unknown name gives a finished, failed operation instead.
    if (!s) return nullptr;
    int index = s->FindRegistration(name);
    if (index < 0)
        return s->Failed("Scene '" + std::string(name) +
                         "' couldn't be loaded because it is not registered in the build");
    return s->Load(index, mode, false);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    auto* s = State();
    if (!s) return nullptr;
    if (buildIndex < 0 || buildIndex >= static_cast<int>(s->build.size()))
        return s->Failed("Scene with build index " + std::to_string(buildIndex) +
                         " couldn't be loaded because it is not registered in the build");
    return s->Load(buildIndex, mode, false);
}

void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    auto* s = State();
    if (!s) return;
    int index = s->FindRegistration(name);
    if (index < 0) {
        // The operation is discarded, so the log line is the only sign of failure.
        s->Failed("Scene '" + std::string(name) + "' couldn't be loaded because it is not registered in the build");
        return;
    }
    s->Load(index, mode, true);
}

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    auto* s = State();
    if (!s) return;
    if (buildIndex < 0 || buildIndex >= static_cast<int>(s->build.size())) {
        s->Failed("Scene with build index " + std::to_string(buildIndex) +
                  " couldn't be loaded because it is not registered in the build");
        return;
    }
    s->Load(buildIndex, mode, true);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
    auto* s = State();
    if (!s) return nullptr;
    SceneData* scene = s->FindByName(name);
    if (!scene) return s->Failed("Unloading failed: scene '" + std::string(name) + "' is not loaded");
    return s->Unload(scene);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene scene) {
    auto* s = State();
    if (!s) return nullptr;
    // A stale handle finds nothing, and Unload turns that null into a failed operation.
    return s->Unload(s->Find(scene.handle()));
}

Scene SceneManager::GetActiveScene() {
    auto* s = State();
    return s && s->active ? Scene(s->active->handle) : Scene();
}

bool SceneManager::SetActiveScene(Scene scene) {
    auto* s = State();
    SceneData* d = s ? s->Find(scene.handle()) : nullptr;
    // A scene whose builder is still running isn't loaded yet and is refused here.
    if (!d || !d->isLoaded || d->persistent) {
        Log::Error("SetActiveScene: the scene is not loaded");
        return false;
    }
    s->active = d;
    return true;
}

Scene SceneManager::GetSceneByName(std::string_view name) {
    auto* s = State();
    SceneData* d = s ? s->FindByName(name) : nullptr;
    return d ? Scene(d->handle) : Scene();
}

Scene SceneManager::GetSceneAt(int index) {
    auto* s = State();
    if (!s) return {};
    // Counts non-persistent scenes only: with the persistent scene, A and B loaded, index 1 gives
    // B. An index out of range gives an empty Scene.
    int i = 0;
    for (auto& d : s->loaded) {
        if (d->persistent) continue;
        if (i++ == index) return Scene(d->handle);
    }
    return {};
}

int SceneManager::sceneCount() {
    auto* s = State();
    if (!s) return 0;
    return static_cast<int>(std::count_if(s->loaded.begin(), s->loaded.end(), [](auto& d) { return !d->persistent; }));
}

void SceneManager::loadFrames(int frames) {
    // Affects operations requested from now on; queued ones keep the frame count they were given.
    if (auto* s = State()) s->loadFrames = std::max(1, frames);
}

int SceneManager::loadFrames() {
    auto* s = State();
    return s ? s->loadFrames : 1;
}

Scene SceneManager::persistentScene() {
    auto* s = State();
    return s && s->persistent ? Scene(s->persistent->handle) : Scene();
}

// Needs a live runtime, since the reference points into its state and must not be kept beyond it.
Event<Scene, LoadSceneMode>& SceneManager::sceneLoaded() { return State()->sceneLoaded; }
Event<Scene>& SceneManager::sceneUnloaded() { return State()->sceneUnloaded; }

void ForEachSceneObject(const std::function<bool(SceneObject&)>& visit) {
    if (auto* s = State()) s->ForEachObject(visit);
}

// Inactive objects are passed over. The first match in walk order wins, so an object in the
// persistent scene comes before a namesake elsewhere.
SceneObject* FindSceneObject(std::string_view name) {
    SceneObject* found = nullptr;
    ForEachSceneObject([&](SceneObject& o) {
        if (o.activeInHierarchy() && o.name() == name) found = &o;
        return found == nullptr;
    });
    return found;
}

std::vector<SceneObject*> FindSceneObjectsWithTag(std::string_view tag) {
    std::vector<SceneObject*> out;
    ForEachSceneObject([&](SceneObject& o) {
        if (o.activeInHierarchy() && o.CompareTag(tag)) out.push_back(&o);
        return true;
    });
    return out;
}

}  // namespace engine
