#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/SharedAsset.h"

namespace engine {

/// A named recipe that builds an object hierarchy: the recipe receives the new
/// root object (named after the prefab) and adds components and children.
/// It runs inside a BuildScope, so Awake sees the fields the recipe set; a
/// recipe that deactivates the root makes copies that come up inactive.
class Prefab : public SharedAsset {
public:
    using Recipe = std::function<void(SceneObject& root)>;
    Prefab(std::string prefabName, Recipe recipe);
    const Recipe& recipe() const { return recipe_; }

private:
    Recipe recipe_;
};

/// Builds a copy of the prefab, named "<prefab>(Clone)", under parent (local pose
/// from the recipe) or at the root of the active scene.
SceneObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
/// Builds a copy at a world position and rotation.
SceneObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                         Transform* parent = nullptr);
SceneObject* Instantiate(const std::shared_ptr<Prefab>& prefab, Transform* parent = nullptr);
SceneObject* Instantiate(const std::shared_ptr<Prefab>& prefab, const Vector3& position, const Quaternion& rotation,
                         Transform* parent = nullptr);

/// A copy's component of type T; nullptr (and a logged error) when the prefab
/// is empty or its root has no T.
template <typename T>
T* Instantiate(const std::shared_ptr<Prefab>& prefab, Transform* parent = nullptr);

void LogMissingPrefabComponent(std::string_view prefab, std::string_view type);

template <typename T>
T* Instantiate(const std::shared_ptr<Prefab>& prefab, Transform* parent) {
    SceneObject* obj = Instantiate(prefab, parent);
    if (!obj) return nullptr;
    T* t = obj->GetComponent<T>();
    if (!t) LogMissingPrefabComponent(prefab->name, T::kTypeName);
    return t;
}

}  // namespace engine
