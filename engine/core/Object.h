#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

using InstanceId = std::int32_t;

/// Gives a class the type name the engine logs and looks it up by. The game's
/// names are spelled by hand so that they never depend on the compiler.
#define ENGINE_TYPE(Name)                                            \
public:                                                              \
    static constexpr std::string_view kTypeName = #Name;             \
    std::string_view TypeName() const override { return kTypeName; } \
                                                                     \
private:

/// What an object is, for the engine's hot paths (destroying, attaching), which
/// would otherwise ask with a dynamic_cast per component.
enum class ObjectKind : std::uint8_t { Other, SceneObject, Component, Behaviour, Transform };

/// Base of everything that lives in the scene: identity, name, destroyed flag.
/// Objects register in the process-wide ObjectRegistry so that Ref<T> can tell
/// a live object from a destroyed one.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// Unique across the whole process, never reused.
    InstanceId GetInstanceID() const { return id_; }
    virtual const std::string& name() const = 0;
    virtual void name(std::string value) = 0;
    /// True once Destroy has been asked for (the object still lives until the end of the frame).
    bool IsDestroyPending() const { return destroyPending_; }
    /// The type's name as the game spells it.
    virtual std::string_view TypeName() const { return "Object"; }

    std::uint32_t registrySlot() const { return slot_; }
    ObjectKind kind() const { return kind_; }

    // Scene objects and components live in the object pool (ObjectPool.h).
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;
    static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
    static void operator delete(void* block, std::size_t, std::align_val_t align) noexcept {
        ::operator delete(block, align);  // the unsized form: not every compiler declares the sized one
    }

protected:
    explicit Object(ObjectKind kind) : Object() { kind_ = kind; }

private:
    friend class ObjectRegistry;
    friend class Runtime;
    friend class Destroyer;
    InstanceId id_ = 0;
    std::uint32_t slot_ = 0;
    bool destroyPending_ = false;
    ObjectKind kind_ = ObjectKind::Other;
};

/// Slot table behind Ref<T>. A slot holds the object and its instance id; a
/// handle is stale when the id in its slot differs, so a reused slot never
/// revives an old handle.
class ObjectRegistry {
public:
    static Object* Lookup(std::uint32_t slot, InstanceId id) {
        auto& slots = Slots();
        if (slot >= slots.size()) return nullptr;
        const Slot& s = slots[slot];
        return s.id == id ? s.object : nullptr;
    }
    /// Asks the processor for a slot's line ahead of a Lookup in a long walk.
    static void Prefetch(std::uint32_t slot) {
        auto& slots = Slots();
        if (slot < slots.size()) __builtin_prefetch(&slots[slot]);
    }
    /// Number of live registered objects.
    static std::size_t LiveCount();

private:
    friend class Object;
    friend class Destroyer;
    struct Slot {
        Object* object = nullptr;
        InstanceId id = 0;
    };
    static std::vector<Slot>& Slots() {
        static std::vector<Slot> slots(1);  // slot 0 is never used
        return slots;
    }
    static void Register(Object& object);
    static void Unregister(Object& object);
};

/// Thrown when an empty or stale Ref is dereferenced.
class MissingReference : public std::runtime_error {
public:
    explicit MissingReference(std::string_view typeName);
};

}  // namespace engine
