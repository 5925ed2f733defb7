/*
 * Builds object hierarchies from prefabs: the overloads here all end in Build, which creates the
 * root, runs the recipe on it and then applies a pose if one was given. The shared_ptr overloads
 * first turn an empty pointer into a logged error and nullptr. Without a current Runtime nothing
 * is built.
 */
#include "engine/core/Prefab.h"

#include "engine/core/Dispatch.h"
#include "engine/core/Log.h"
#include "engine/core/Messages.h"
#include "engine/core/Runtime.h"

namespace engine {

// The name is an inherited member, so it is assigned in the body and not in the initializer list.
Prefab::Prefab(std::string prefabName, Recipe recipe) : recipe_(std::move(recipe)) { name = std::move(prefabName); }

namespace {
SceneObject* Build(const Prefab& prefab, Transform* parent, const Vector3* position, const Quaternion* rotation) {
    if (!Runtime::Current()) return nullptr;
    BuildScope scope;
    SceneObject& root = SceneObject::Create(prefab.name + "(Clone)", parent);
    Ref<SceneObject> ref(root);
    if (prefab.recipe()) Guarded(&root, "prefab recipe '" + prefab.name + "'", [&] { prefab.recipe()(root); });
    // The recipe holds the root and may destroy it, so the reference is tested before root is used
    // again.
    if (!ref) return nullptr;
    // Applied after the recipe, so a given position or rotation wins over the recipe's; null keeps
    // what the recipe set.
    if (position) root.transform().position(*position);
    if (rotation) root.transform().rotation(*rotation);
    return &root;
}
}  // namespace

SceneObject* Instantiate(const Prefab& prefab, Transform* parent) { return Build(prefab, parent, nullptr, nullptr); }

SceneObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation, Transform* parent) {
    return Build(prefab, parent, &position, &rotation);
}

SceneObject* Instantiate(const std::shared_ptr<Prefab>& prefab, Transform* parent) {
    if (!prefab) {
        Log::Error("Instantiate: the prefab is empty");
        return nullptr;
    }
    return Instantiate(*prefab, parent);
}

SceneObject* Instantiate(const std::shared_ptr<Prefab>& prefab, const Vector3& position, const Quaternion& rotation,
                         Transform* parent) {
    if (!prefab) {
        Log::Error("Instantiate: the prefab is empty");
        return nullptr;
    }
    return Instantiate(*prefab, position, rotation, parent);
}

// The typed Instantiate calls this after the copy is built, and the copy stays in place.
void LogMissingPrefabComponent(std::string_view prefab, std::string_view type) {
    Log::Error("Instantiate: prefab '" + std::string(prefab) + "' has no " + std::string(type) + " on its root");
}

}  // namespace engine
