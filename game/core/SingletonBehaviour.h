#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Find.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Static.h"

namespace game {

/// Base of components of which one exists at a time. Instance finds the one
/// in the loaded scenes or makes it; a later copy removes its own object.
///
/// Instance also serves component types that do not derive from this base:
/// for them only the lookup applies.
template <typename T>
class SingletonBehaviour : public engine::Behaviour {
public:
    /// The registered instance; else the first active T in the loaded scenes;
    /// else a new object named after T carrying a new T. nullptr without a
    /// running runtime.
    static T* Instance();

    /// Registers this component and makes its object survive scene changes, or,
    /// when another T is registered, destroys this object. Overrides call this first.
    void Awake() override;

    /// Whether this component is the registered instance (false for a duplicate on its way out).
    bool IsRegisteredInstance() const { return Registered() == this; }

protected:
    SingletonBehaviour() = default;

    /// The registered component, or nullptr when it is gone or on its way out
    /// (a destroy asked for this frame must not keep a successor from registering).
    static engine::Component* Registered() {
        engine::Component* c = instance.get().Get();
        if (!c || c->IsDestroyPending()) return nullptr;
        for (const engine::SceneObject* o = &c->gameObject(); o; o = o->parentObject())
            if (o->IsDestroyPending()) return nullptr;
        return c;
    }

    /// The registered instance; reads empty once its object is gone, and after each new runtime.
    inline static engine::StaticValue<engine::Ref<engine::Component>> instance{};
};

template <typename T>
T* SingletonBehaviour<T>::Instance() {
    static_assert(std::is_base_of_v<engine::Component, T>, "Instance needs a component type");
    if (auto* current = Registered()) return static_cast<T*>(current);
    if (!engine::Runtime::Current()) return nullptr;
    T* found = engine::FindObjectOfType<T>();
    if (!found) found = engine::SceneObject::Create(std::string(T::kTypeName)).template AddComponent<T>();
    // Registered before its Awake may run (a build scope defers it), so that Awake sees itself, not a rival.
    instance = engine::Ref<engine::Component>(found);
    return found;
}

template <typename T>
void SingletonBehaviour<T>::Awake() {
    if (!engine::Runtime::Current()) return;
    engine::Component* registered = Registered();
    if (registered && registered != this) {
        // Sharing an object with the registered one: only this component goes.
        if (&registered->gameObject() == &gameObject()) engine::Destroy(this);
        else engine::Destroy(&gameObject());
        return;
    }
    instance = engine::Ref<engine::Component>(this);
    // A child survives with a root that is kept already (the button panel under the kept
    // interface root); under any other root the engine's warning says it will not.
    if (gameObject().sceneData() != engine::SceneManager::persistentScene().data())
        engine::DontDestroyOnLoad(gameObject());
}

}  // namespace game
