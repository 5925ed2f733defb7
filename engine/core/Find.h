#pragma once
// Lookups across every loaded scene: the persistent scene first, then the
// others in load order, each in hierarchy order (depth first).

#include <functional>
#include <vector>

#include "engine/core/SceneObject.h"

namespace engine {

/// Visits every object, active or not; stops when visit returns false.
void ForEachSceneObject(const std::function<bool(SceneObject&)>& visit);

/// The first component of type T; inactive objects only when asked.
template <typename T>
T* FindObjectOfType(bool includeInactive = false) {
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
