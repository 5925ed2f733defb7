#pragma once

#include <string>
#include <string_view>

#include "engine/core/Find.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace game {

/// Scene helpers: global components made on demand, depth-first name search,
/// and the name of the interface element the event system has selected.
class CreateMonoGO {
public:
    CreateMonoGO() = delete;

    /// Makes sure a T exists: when no active T is in the loaded scenes, makes a
    /// persistent object named after T carrying a new T. Returns the T found or
    /// made (nullptr without a running runtime).
    template <typename T>
    static T* Create();

    /// A descendant of trans by name (or "a/b" path): the direct children first,
    /// then each child's subtree in child order, depth first. trans itself never
    /// matches. nullptr when nothing matches or trans is null.
    static engine::Transform* FindChild(engine::Transform* trans, std::string_view goName);
    /// The T on the object FindChild finds; nullptr when none is found or it has no T.
    template <typename T>
    static T* FindChild(engine::Transform* trans, std::string_view childName);

    /// Name of the object the event system has selected; empty when there is
    /// no event system or nothing is selected.
    static std::string EventSystemCurrentObj();
};

template <typename T>
T* CreateMonoGO::Create() {
    if (T* existing = engine::FindObjectOfType<T>()) return existing;
    if (!engine::Runtime::Current()) return nullptr;
    engine::SceneObject& obj = engine::SceneObject::Create(std::string(T::kTypeName));
    T* made = obj.AddComponent<T>();
    engine::DontDestroyOnLoad(obj);
    return made;
}

template <typename T>
T* CreateMonoGO::FindChild(engine::Transform* trans, std::string_view childName) {
    engine::Transform* found = FindChild(trans, childName);
    return found ? found->gameObject().GetComponent<T>() : nullptr;
}

}  // namespace game
