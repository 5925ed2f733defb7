#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManagerState.h"
#include "engine/core/SceneObject.h"
#include "game/core/Poolable.h"

namespace game {

/// Hands out copies of a template object and takes them back when they switch
/// themselves off. It never destroys copies and has no size limit: it grows to
/// the largest number of copies out at once.
template <typename T>
class ObjectPooler : public engine::Behaviour {
    ENGINE_TYPE(ObjectPooler)
public:
    /// The template; its root carries the T.
    std::shared_ptr<engine::Prefab> ObjectPrefab;
    /// Copies out now, in the order they were handed out.
    std::vector<engine::Ref<T>> activePool;
    /// Copies back and waiting, used as a stack: the last returned is at the back.
    std::vector<engine::Ref<T>> inactivePool;

    /// A copy that came back (the last one first, active again), or a new one
    /// made in this pool's scene. nullptr, with a logged error, when the
    /// template is missing or has no T on its root.
    T* GetObject();
    /// Takes a copy back: out of activePool if there, onto inactivePool.
    void ReturnObject(Poolable<T>& pooledObj);

private:
    T* MakeCopy();
    static bool Usable(const engine::Ref<T>& ref) {
        T* t = ref.Get();
        return t && !t->IsDestroyPending() && !t->gameObject().IsDestroyPending();
    }
};

template <typename T>
T* ObjectPooler<T>::GetObject() {
    T* copy = nullptr;
    // Copies destroyed with their scene or by someone else are dropped, not handed out.
    while (!copy && !inactivePool.empty()) {
        engine::Ref<T> top = inactivePool.back();
        inactivePool.pop_back();
        if (!Usable(top)) continue;
        copy = top.Get();
        copy->gameObject().SetActive(true);
        // A copy that came back by disabling its component must come out working too.
        copy->enabled(true);
    }
    if (!copy) copy = MakeCopy();
    if (!copy) return nullptr;
    activePool.emplace_back(copy);
    return copy;
}

template <typename T>
T* ObjectPooler<T>::MakeCopy() {
    if (!ObjectPrefab) {
        engine::Log::Error("ObjectPooler on '" + name() + "': ObjectPrefab is not set");
        return nullptr;
    }
    engine::Runtime* rt = engine::Runtime::Current();
    if (!rt) return nullptr;
    // Copies live in the pool's scene (the persistent one for a persistent pool), not the active one.
    struct TargetScope {
        engine::SceneManagerState& scenes;
        int previous;  // by handle: the scene could go while the copy is built
        ~TargetScope() { scenes.buildTarget = previous ? scenes.Find(previous) : nullptr; }
    } target{rt->scenes(), rt->scenes().buildTarget ? rt->scenes().buildTarget->handle : 0};
    target.scenes.buildTarget = gameObject().sceneData();
    engine::SceneObject* obj = engine::Instantiate(ObjectPrefab);
    if (!obj) return nullptr;
    T* copy = obj->GetComponent<T>();
    if (!copy) {
        engine::Log::Error("ObjectPooler on '" + name() + "': ObjectPrefab '" + ObjectPrefab->name + "' has no " +
                           std::string(T::kTypeName) + " on its root");
        engine::Destroy(obj);
        return nullptr;
    }
    copy->OnDisabled.Add(this, &ObjectPooler<T>::ReturnObject);
    return copy;
}

template <typename T>
void ObjectPooler<T>::ReturnObject(Poolable<T>& pooledObj) {
    T* obj = dynamic_cast<T*>(&pooledObj);
    if (!obj) {
        engine::Log::Error("ObjectPooler on '" + name() + "': '" + pooledObj.name() + "' is not a " +
                           std::string(T::kTypeName));
        return;
    }
    engine::Ref<T> ref(obj);
    auto it = std::find(activePool.begin(), activePool.end(), ref);
    if (it != activePool.end()) activePool.erase(it);
    // A copy on its way to destruction is not worth keeping; one already waiting
    // must not be stacked twice, or two callers would get the same copy.
    if (!Usable(ref)) return;
    if (std::find(inactivePool.begin(), inactivePool.end(), ref) != inactivePool.end()) return;
    inactivePool.push_back(ref);
}

}  // namespace game
