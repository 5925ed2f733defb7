#pragma once

#include <cstdint>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

template <typename T>
struct RefTypeName {
    static std::string_view Get() {
        if constexpr (requires { T::kTypeName; }) return T::kTypeName;
        else return "object";
    }
};

/// A weak handle to an engine object: slot plus instance id. Reads as empty
/// once the object is destroyed; dereferencing an empty handle throws
/// MissingReference, which the frame's dispatcher turns into a logged error.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) { Assign(object); }
    Ref(T& object) { Assign(&object); }
    template <typename U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) { Assign(static_cast<T*>(other.Get())); }

    /// The object, or nullptr when empty or destroyed.
    T* Get() const {
        // Checked here rather than on the class, so a type can hold a Ref to its own kind.
        static_assert(std::is_base_of_v<Object, T> || std::is_same_v<Object, T>, "Ref<T> needs an engine Object");
        if (id_ == 0) return nullptr;
        return static_cast<T*>(ObjectRegistry::Lookup(slot_, id_));
    }
    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }
    /// Whether the handle was ever set (it may since have died).
    bool WasSet() const { return id_ != 0; }
    void Reset() { slot_ = 0, id_ = 0; }
    InstanceId id() const { return id_; }
    /// For long walks: starts loading what Get will read.
    void Prefetch() const { ObjectRegistry::Prefetch(slot_); }

    /// The same object seen as another type, empty when it is not one.
    template <typename U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.id_ == b.id_; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    T& Checked() const {
        T* p = Get();
        if (!p) throw MissingReference(RefTypeName<T>::Get());
        return *p;
    }
    void Assign(T* object) {
        if (object && object->registrySlot() != 0) {
            slot_ = object->registrySlot();
            id_ = object->GetInstanceID();
        }
    }
    std::uint32_t slot_ = 0;
    InstanceId id_ = 0;
};

}  // namespace engine
