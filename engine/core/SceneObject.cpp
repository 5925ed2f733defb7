/*
 * Creates scene objects, switches them on and off down the hierarchy, and destroys them. An object
 * is owned by its parent's child list or, as a root, by its scene's root list, and destroying it
 * means taking it out of that list after its behaviours' hooks have run. Activation works in two
 * steps: first the flags of the whole subtree are updated, then hooks run for the objects that
 * changed. Hooks are game code that may destroy anything, so both paths hold Refs and read them
 * again before each use.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManagerState.h"

namespace engine {

namespace {

// The behaviours of what is being destroyed, in a buffer kept from one
// destruction to the next, so destroying many objects allocates nothing per
// object. One buffer per nesting level (a teardown may destroy others at once);
// a buffer grown by a big subtree is let go rather than kept.
class BehaviourList {
public:
    // The buffer leaves the pool while in use, so a teardown started from within a hook takes
    // another one or begins with an empty vector.
    BehaviourList() {
        if (!Pool().empty()) {
            list_ = std::move(Pool().back());
            Pool().pop_back();
        }
    }
    ~BehaviourList() {
        // Clearing drops the Refs but keeps the capacity, which is what the pool is there to
        // reuse.
        list_.clear();
        if (list_.capacity() <= kKeep) Pool().push_back(std::move(list_));
    }
    BehaviourList(const BehaviourList&) = delete;
    BehaviourList& operator=(const BehaviourList&) = delete;
    std::vector<Ref<Behaviour>>& operator*() { return list_; }

private:
    static constexpr std::size_t kKeep = 1024;
    static std::vector<std::vector<Ref<Behaviour>>>& Pool() {
        // Never destroyed: a runtime may still be torn down during the program's exit.
        static auto* pool = new std::vector<std::vector<Ref<Behaviour>>>();
        return *pool;
    }
    std::vector<Ref<Behaviour>> list_;
};

}  // namespace

/// The destruction steps shared by Destroy at the end of a frame, DestroyImmediate and unloading.
class Destroyer {
public:
    static void Now(Object& object) {
        switch (object.kind()) {
            case ObjectKind::SceneObject: DestroyObject(static_cast<SceneObject&>(object)); break;
            case ObjectKind::Component:
            case ObjectKind::Behaviour:
            case ObjectKind::Transform: DestroyComponent(static_cast<Component&>(object)); break;
            case ObjectKind::Other: break;
        }
    }

    // Hooks run while the whole subtree is still attached. One of them may destroy this very
    // object at once, so self is read again before detaching.
    static void DestroyObject(SceneObject& object) {
        Ref<SceneObject> self(object);
        BehaviourList behaviours;
        Collect(object, *behaviours);
        RunTeardown(*behaviours);
        if (SceneObject* alive = self.Get()) {
            std::unique_ptr<SceneObject> owned = alive->DetachFromOwner();
            owned.reset();  // destructors unregister: every Ref reads empty from here
            ENGINE_ASSERT(!self.Get(), "a destroyed object's references read empty");
        }
    }

    static void DestroyComponent(Component& component) {
        if (component.kind() == ObjectKind::Transform) {
            Log::Error("Can't destroy the Transform of '" + component.name() + "'; destroy the object instead");
            return;
        }
        Ref<Component> self(component);
        BehaviourList behaviours;
        // Only behaviours have hooks; for a plain component the list stays empty and the teardown
        // does nothing.
        if (auto* b = AsBehaviour(&component)) (*behaviours).emplace_back(*b);
        RunTeardown(*behaviours);
        if (Component* alive = self.Get()) {
            auto& list = alive->gameObject().components_;
            // The search comes after the hooks, because they may add or remove components and so
            // shift positions in the list.
            auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == alive; });
            ENGINE_ASSERT(it != list.end(), "a live component is in its object's list");
            if (it != list.end()) {
                // Moved out before the erase, so the destructor runs at the end of this block,
                // when the list and its version are already up to date.
                std::unique_ptr<Component> owned = std::move(*it);
                list.erase(it);
                ++alive->gameObject().componentsVersion_;
            }
        }
    }

private:
    // Lists an object's behaviours before those of its children, so a parent's hooks run ahead of
    // its children's within each pass of the teardown.
    static void Collect(SceneObject& object, std::vector<Ref<Behaviour>>& out) {
        for (auto& c : object.components_)
            if (auto* b = AsBehaviour(c.get())) out.emplace_back(*b);
        for (auto& child : object.children_) Collect(*child, out);
    }

    // Three full passes: routines and invokes stop for the whole list before any hook runs, and
    // each OnDisable comes before the first OnDestroy. For behaviours X and Y the order is
    // X.OnDisable, Y.OnDisable, X.OnDestroy, Y.OnDestroy.
    static void RunTeardown(const std::vector<Ref<Behaviour>>& behaviours) {
        Runtime* rt = Runtime::Current();
        for (auto& ref : behaviours) {
            if (Behaviour* b = ref.Get()) {
                if (rt) {
                    rt->routines().StopAll(*b);
                    rt->routines().CancelInvoke(*b, {}, true);
                }
            }
        }
        for (auto& ref : behaviours) {
            Behaviour* b = ref.Get();
            if (b && b->enableState_) {
                // Cleared before the hook, so a nested teardown started by OnDisable doesn't call
                // it a second time.
                b->enableState_ = false;
                if (rt) rt->RefreshRunnable(*b);
                Guarded(b, "OnDisable", [b] { b->OnDisable(); });
            }
        }
        for (auto& ref : behaviours) {
            Behaviour* b = ref.Get();
            // A behaviour that never woke gets no OnDestroy; the flag, set before the call, keeps
            // the hook to a single run.
            if (b && b->awoken_ && !b->destroyedHookRun_) {
                b->destroyedHookRun_ = true;
                Guarded(b, "OnDestroy", [b] { b->OnDestroy(); });
            }
        }
    }
};

SceneObject::SceneObject(std::string objectName) : Object(ObjectKind::SceneObject) { name_ = std::move(objectName); }

SceneObject::~SceneObject() {
    // Children first, then components in reverse order of addition, the Transform last.
    children_.Clear();
    while (!components_.empty()) components_.pop_back();
}

// The object gets its owner, scene and active state before the Transform is attached, since
// attaching notifies the runtime. Throws when there is no Runtime.
SceneObject& SceneObject::Create(std::string objectName, Transform* parent) {
    Runtime* rt = Runtime::Current();
    if (!rt) throw std::logic_error("SceneObject::Create needs a live Runtime");
    auto owned = std::unique_ptr<SceneObject>(new SceneObject(std::move(objectName)));
    SceneObject& obj = *owned;
    if (parent) {
        SceneObject& p = parent->gameObject();
        obj.parent_ = &p;
        obj.scene_ = p.scene_;
        obj.activeInHierarchy_ = p.activeInHierarchy_;
        p.children_.Add(std::move(owned));
    } else {
        SceneData* scene = rt->scenes().CreationTarget();
        obj.scene_ = scene;
        scene->roots.Add(std::move(owned));
    }
    // Attached first, so the Transform is at the front of components_ and, with removal from the
    // back, is destroyed last.
    obj.Attach(std::make_unique<Transform>(), 0);
    obj.transform_ = static_cast<Transform*>(obj.components_.front().get());
    return obj;
}

namespace {
// Never destroyed: objects may still be torn down during the program's exit.
std::unordered_set<std::string>& Tags() {
    // Elements of an unordered_set keep their address when it grows, so the pointers held in tag_
    // stay valid as tags are added.
    static auto* tags = new std::unordered_set<std::string>{"Untagged"};
    return *tags;
}
}  // namespace

const std::string* SceneObject::UntaggedTag() {
    static const std::string* untagged = &*Tags().find("Untagged");
    return untagged;
}

// Inserting a known tag yields the existing element, so two objects tagged "Enemy" share one
// pointer.
void SceneObject::tag(std::string value) { tag_ = &*Tags().insert(std::move(value)).first; }

const std::string& SceneObject::sceneName() const {
    static const std::string none;
    return scene_ ? scene_->name : none;
}

void SceneObject::layer(int value) {
    if (value < 0 || value > 31) {
        Log::Error("Layer " + std::to_string(value) + " of '" + name_ + "' is outside 0-31");
        return;
    }
    layer_ = value;
}

void SceneObject::Attach(std::unique_ptr<Component> component, std::uint8_t hookMask) {
    Component& c = *component;
    c.owner_ = this;
    components_.push_back(std::move(component));
    ++componentsVersion_;
    if (Runtime* rt = Runtime::Current()) rt->OnAttached(c, hookMask);
}

// Only sets flags and records changes, parents first; no hook runs here. If a root with children A
// (itself switched off) and B is deactivated, changed receives the root and B, as A was already
// inactive.
void SceneObject::RefreshActiveInHierarchy(bool parentActive, std::vector<Ref<SceneObject>>& changed) {
    bool now = parentActive && activeSelf_;
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        changed.emplace_back(*this);
    }
    for (auto& child : children_) child->RefreshActiveInHierarchy(now, changed);
}

void SceneObject::ApplyActivation(const std::vector<Ref<SceneObject>>& changed) {
    Runtime* rt = Runtime::Current();
    std::vector<Ref<Behaviour>> behaviours;
    for (auto& ref : changed) {
        SceneObject* obj = ref.Get();
        if (!obj) continue;
        behaviours.clear();
        for (auto& c : obj->components_)
            if (auto* b = AsBehaviour(c.get())) behaviours.emplace_back(*b);
        for (auto& bref : behaviours) {
            // A hook may have destroyed the object as well; its behaviours go with it, so their
            // Refs read empty and obj is not touched.
            Behaviour* b = bref.Get();
            if (!b) continue;
            // Read anew for each behaviour, so if a hook switches the object again, the rest
            // follow its current state.
            if (obj->activeInHierarchy_) {
                if (!b->awoken_) {
                    if (rt) rt->Wake(*b);
                } else {
                    b->SyncEnabledState();
                }
            } else {
                if (rt) rt->routines().StopAll(*b);  // deactivation stops routines; disabling does not
                b->SyncEnabledState();
            }
        }
    }
}

void SceneObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    std::vector<Ref<SceneObject>> changed;
    // A root counts as having an active parent. Under an inactive parent nothing changes in the
    // hierarchy, so no hooks run.
    RefreshActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true, changed);
    ApplyActivation(changed);
}

void SceneObject::SetSceneRecursive(SceneData* scene) {
    scene_ = scene;
    for (auto& child : children_) child->SetSceneRecursive(scene);
}

// Hands ownership to the caller, children included; dropping the result destroys them. A root must
// have a scene here.
std::unique_ptr<SceneObject> SceneObject::DetachFromOwner() {
    return (parent_ ? parent_->children_ : scene_->roots).Take(*this);
}

void Destroy(Object* object) {
    if (!object) return;
    if (object->IsDestroyPending()) return;
    if (Runtime* rt = Runtime::Current()) rt->QueueDestroy(*object, rt->time().time);
}

void Destroy(Object* object, float seconds) {
    if (!object) return;
    // The due time is absolute: at time 10 with 2.5 seconds, 12.5 is queued.
    if (Runtime* rt = Runtime::Current()) rt->QueueDestroy(*object, rt->time().time + seconds);
}

// Hooks and destructors finish before this returns, so plain pointers to the object dangle
// afterwards.
void DestroyImmediate(Object* object) {
    if (object) Destroyer::Now(*object);
}

void DestroyNowInternal(Object& object) { Destroyer::Now(object); }

void DontDestroyOnLoad(SceneObject& object) {
    Runtime* rt = Runtime::Current();
    if (!rt) return;
    if (object.parentObject()) {
        Log::Warning("DontDestroyOnLoad only works for root objects; '" + object.name() + "' has a parent");
        return;
    }
    rt->scenes().MoveToPersistent(object);
}

}  // namespace engine
