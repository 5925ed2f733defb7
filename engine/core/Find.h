#pragma once
// Lookups across every loaded scene: the persistent scene first, then the
// others in load order, each in hierarchy order (depth first).

#include <functional>
#include <vector>

#include "engine/core/ComponentCensus.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace engine {

/// Visits every object, active or not; stops when visit returns false.
void ForEachSceneObject(const std::function<bool(SceneObject&)>& visit);

/// The first component of type T; inactive objects only when asked.
template <typename T>
T* FindObjectOfType(bool includeInactive = false) {
    // None or a single one alive: no walk needed to know which comes first.
    if (Runtime* rt = Runtime::Current()) {
        Component* one = nullptr;
        switch (rt->census().CountOf<T>(one)) {
            case 0: return nullptr;
            case 1: {
                const SceneObject& o = one->gameObject();
                return (includeInactive || o.activeInHierarchy()) && !o.IsDestroyPending() ? dynamic_cast<T*>(one)
                                                                                           : nullptr;
            }
            default: break;
        }
    }
    T* found = nullptr;
    ForEachSceneObject([&](SceneObject& o) {
        if (!includeInactive && !o.activeInHierarchy()) return true;
        if (o.IsDestroyPending()) return true;
        found = o.GetComponent<T>();
        return found == nullptr;
    });
    return found;
}

template <typename T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    if (Runtime* rt = Runtime::Current()) {
        Component* one = nullptr;
        if (rt->census().CountOf<T>(one) == 0) return out;
    }
    ForEachSceneObject([&](SceneObject& o) {
        if (!includeInactive && !o.activeInHierarchy()) return true;
        if (o.IsDestroyPending()) return true;
        for (T* t : o.GetComponents<T>()) out.push_back(t);
        return true;
    });
    return out;
}

/// The first object with this name, active ones only.
SceneObject* FindSceneObject(std::string_view name);
/// Active objects with this tag.
std::vector<SceneObject*> FindSceneObjectsWithTag(std::string_view tag);

}  // namespace engine
