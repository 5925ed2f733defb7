/*
 * Gives every Object an instance id and a registry slot on construction and releases the slot on
 * destruction. Ref<T> depends on this pairing of slot and id to recognise stale handles. Slots are
 * reused, ids are not.
 */
#include "engine/core/Object.h"

#include "engine/core/Assert.h"
#include "engine/core/ObjectPool.h"

namespace engine {

namespace {
InstanceId g_nextId = 1;
std::vector<std::uint32_t>& FreeSlots() {
    static std::vector<std::uint32_t> free;
    return free;
}
std::size_t g_live = 0;
}  // namespace

// Types that need extended alignment use the aligned overloads in the header and bypass the pool.
void* Object::operator new(std::size_t size) { return AllocateObjectMemory(size); }

void Object::operator delete(void* block, std::size_t size) noexcept { FreeObjectMemory(block, size); }

Object::Object() { ObjectRegistry::Register(*this); }

Object::~Object() { ObjectRegistry::Unregister(*this); }

void ObjectRegistry::Register(Object& object) {
    auto& slots = Slots();
    auto& free = FreeSlots();
    ENGINE_ASSERT(object.slot_ == 0, "an object registers once");
    object.id_ = g_nextId++;
    // The most recently freed slot is reused first. If slot 5 held id 12 and now gets id 40, an
    // old handle (5, 12) fails the id comparison in Lookup.
    if (!free.empty()) {
        object.slot_ = free.back();
        free.pop_back();
    } else {
        object.slot_ = static_cast<std::uint32_t>(slots.size());
        slots.push_back({});
    }
    ENGINE_ASSERT(slots[object.slot_].object == nullptr, "a free slot holds no object");
    slots[object.slot_] = {&object, object.id_};
    ++g_live;
}

void ObjectRegistry::Unregister(Object& object) {
    // Slot 0 means not registered; the table starts with one unused entry so that real slots begin
    // at 1.
    if (object.slot_ == 0) return;
    auto& slots = Slots();
    ENGINE_ASSERT(slots[object.slot_].object == &object, "a registered object's slot points back to it");
    if (slots[object.slot_].object == &object) {
        slots[object.slot_] = {};
        FreeSlots().push_back(object.slot_);
        ENGINE_ASSERT(g_live > 0, "the live count covers every registered object");
        --g_live;
    }
    object.slot_ = 0;
}

std::size_t ObjectRegistry::LiveCount() { return g_live; }

MissingReference::MissingReference(std::string_view typeName)
    : std::runtime_error("MissingReference: the " + std::string(typeName) +
                         " reference is empty or its object has been destroyed") {}

}  // namespace engine
