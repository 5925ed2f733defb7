#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentList.h"
#include "engine/core/ObjectList.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace engine {

class SceneData;

/// Which frame hooks a behaviour type overrides, so the runtime lists it only
/// for the calls it answers.
enum HookBits : std::uint8_t {
    kHookUpdate = 1,
    kHookLateUpdate = 2,
    kHookFixedUpdate = 4,
    kHookRenderImage = 8,
    kHookAnimatorIK = 16,
};

template <typename T>
constexpr std::uint8_t HookMaskOf() {
    if constexpr (!std::is_base_of_v<Behaviour, T>) {
        return 0;
    } else {
        std::uint8_t mask = 0;
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>) mask |= kHookUpdate;
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>) mask |= kHookLateUpdate;
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>) mask |= kHookFixedUpdate;
        if constexpr (!std::is_same_v<decltype(&T::OnRenderImage), void (Behaviour::*)(RenderTarget&, RenderTarget&)>)
            mask |= kHookRenderImage;
        if constexpr (!std::is_same_v<decltype(&T::OnAnimatorIK), void (Behaviour::*)(int)>) mask |= kHookAnimatorIK;
        return mask;
    }
}

/// A node of a scene: name, tag, layer, active flag, a Transform, components
/// and children. A scene owns its root objects; an object owns its children
/// and components.
class SceneObject final : public Object {
    ENGINE_TYPE(SceneObject)
public:
    /// A new object at the root of the scene being built (or the active scene),
    /// or under a parent (local pose zero).
    static SceneObject& Create(std::string name = "GameObject", Transform* parent = nullptr);
    ~SceneObject() override;

    Transform& transform() const { return *transform_; }
    const std::string& name() const override { return name_; }
    void name(std::string value) override { name_ = std::move(value); }
    const std::string& tag() const { return *tag_; }
    void tag(std::string value);
    bool CompareTag(std::string_view t) const { return *tag_ == t; }
    int layer() const { return layer_; }
    void layer(int value);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);

    /// The scene this object belongs to (its root's scene).
    SceneData* sceneData() const { return scene_; }
    /// Name of the scene it belongs to.
    const std::string& sceneName() const;

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component), HookMaskOf<T>());
        return raw;
    }
    template <typename T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    /// On this object or a descendant, depth first; inactive ones only when asked.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& child : children_)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    /// On this object or an ancestor.
    template <typename T>
    T* GetComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const ComponentList& components() const { return components_; }
    /// Bumped whenever a component is added or removed, so caches of the list know when they are stale.
    std::uint32_t componentsVersion() const { return componentsVersion_; }
    const ObjectList& children() const { return children_; }
    SceneObject* parentObject() const { return parent_; }

private:
    friend class Transform;
    friend class Runtime;
    friend class Destroyer;
    friend class SceneData;
    friend class SceneManager;
    friend class SceneManagerState;
    friend class ObjectList;
    SceneObject(std::string name);
    static const std::string* UntaggedTag();
    void Attach(std::unique_ptr<Component> component, std::uint8_t hookMask);
    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& child : children_) child->CollectInChildren<T>(out, includeInactive);
    }
    /// Collects handles rather than pointers: the hooks that follow may destroy any of them.
    void RefreshActiveInHierarchy(bool parentActive, std::vector<Ref<SceneObject>>& changed);
    /// Runs Awake, OnEnable or OnDisable for objects whose active-in-hierarchy changed.
    static void ApplyActivation(const std::vector<Ref<SceneObject>>& changed);
    void SetSceneRecursive(SceneData* scene);
    std::unique_ptr<SceneObject> DetachFromOwner();

    std::string name_;
    const std::string* tag_ = UntaggedTag();  // tags are few and shared: each is kept once
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    Transform* transform_ = nullptr;
    SceneObject* parent_ = nullptr;
    SceneData* scene_ = nullptr;
    ComponentList components_;
    ObjectList children_;
    std::uint32_t componentsVersion_ = 0;
    std::size_t listIndex_ = 0;  // slot in the owner's list (parent's children or scene's roots)
};

template <typename T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return owner_->GetComponentsInChildren<T>(includeInactive);
}
template <typename T>
T* Component::GetComponentInParent() const {
    return owner_->GetComponentInParent<T>();
}

/// The destruction steps without deferral (used by the runtime's end of frame and by unloading).
void DestroyNowInternal(Object& object);

/// Marks an object (or a component) for destruction at the end of the frame.
void Destroy(Object* object);
inline void Destroy(Object& object) { Destroy(&object); }
/// Destroys after a delay of game time.
void Destroy(Object* object, float seconds);
/// Destroys at once: OnDisable, OnDestroy, then the object is gone. For tests and set-up code.
void DestroyImmediate(Object* object);
inline void DestroyImmediate(Object& object) { DestroyImmediate(&object); }
/// Moves a root object into the persistent scene, which is never unloaded.
void DontDestroyOnLoad(SceneObject& object);
inline void DontDestroyOnLoad(Component& component) { DontDestroyOnLoad(component.gameObject()); }

}  // namespace engine
