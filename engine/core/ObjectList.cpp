/*
 * Keeps owned objects in a vector where a null slot is a hole, and ties each object to its slot by
 * one rule: listIndex_ equals base plus the slot's index in the vector. Take finds an object
 * through that number and leaves a hole, while At, IndexOf and Move squeeze first so that slot
 * index and position agree. Code that shifts slots must therefore adjust base or renumber, as
 * ErasePrefix and Squeeze do.
 */
#include "engine/core/ObjectList.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace engine {

namespace {
// Holes tolerated before a squeeze, besides outnumbering the objects: short lists never bother.
constexpr std::size_t kHolesBeforeSqueeze = 32;
}  // namespace

ObjectList::ObjectList() = default;

ObjectList::~ObjectList() { Clear(); }

SceneObject* ObjectList::At(std::size_t index) const {
    if (index >= live_) return nullptr;
    Squeeze();
    return state_->slots[index].get();
}

// An object that is not in the list gives size(), one past the last position.
std::size_t ObjectList::IndexOf(const SceneObject& object) const {
    Squeeze();
    return PlaceOf(object);
}

std::size_t ObjectList::PlaceOf(const SceneObject& object) const {
    if (!state_) return 0;
    const auto& slots = state_->slots;
    if (object.listIndex_ < state_->base) return slots.size();
    const std::size_t i = object.listIndex_ - state_->base;
    // The pointer comparison rejects an object whose number comes from another list or from an
    // earlier stay in this one.
    return i < slots.size() && slots[i].get() == &object ? i : slots.size();
}

void ObjectList::Add(Owned object) {
    if (!state_) state_ = std::make_unique<State>();
    object->listIndex_ = state_->base + state_->slots.size();
    state_->slots.push_back(std::move(object));
    ++live_;
}

ObjectList::Owned ObjectList::Take(SceneObject& object) {
    const std::size_t i = PlaceOf(object);
    if (!state_ || i == state_->slots.size()) return nullptr;
    Owned owned = std::move(state_->slots[i]);
    --live_;
    DropTrailingHoles();
    if (i == state_->head) DropLeadingHoles();
    const std::size_t holes = state_->slots.size() - state_->head - live_;
    // With 100 objects left the squeeze waits for 101 holes, with 10 for 33, so its pass over the
    // slots is spread over many takes.
    if (holes > kHolesBeforeSqueeze && holes > live_) Squeeze();
    return owned;
}

void ObjectList::Move(SceneObject& object, std::size_t index) {
    if (!state_) return;
    Squeeze();
    auto& slots = state_->slots;
    const std::size_t from = PlaceOf(object);
    // This also catches a list without slots, so size() - 1 below cannot wrap.
    if (from == slots.size()) return;
    const std::size_t to = std::min(index, slots.size() - 1);
    if (from == to) return;
    // Moving slot 0 to 2 in A B C D gives B C A D, and only slots 0 to 2 need new numbers.
    if (from < to) std::rotate(slots.begin() + from, slots.begin() + from + 1, slots.begin() + to + 1);
    else std::rotate(slots.begin() + to, slots.begin() + from, slots.begin() + from + 1);
    for (std::size_t i = std::min(from, to); i <= std::max(from, to); ++i) slots[i]->listIndex_ = state_->base + i;
}

ObjectList::Owned ObjectList::PopBack() {
    if (!state_) return nullptr;
    DropTrailingHoles();
    if (state_->slots.empty()) return nullptr;
    Owned owned = std::move(state_->slots.back());
    state_->slots.pop_back();
    --live_;
    DropTrailingHoles();
    return owned;
}

void ObjectList::Clear() {
    if (!state_) return;
    // In place, so the list stays whole (with holes) while each object goes.
    auto& slots = state_->slots;
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (slots[i]) {
            Owned owned = std::move(slots[i]);
            // The count drops before owned is destroyed at the end of this block, so a destructor
            // that asks for size() no longer counts its object.
            --live_;
        }
    state_.reset();
    live_ = 0;
}

void ObjectList::Squeeze() const {
    if (!state_) return;
    auto& slots = state_->slots;
    if (slots.size() - state_->head == live_) {
        ErasePrefix();
        return;
    }
    std::size_t out = 0;
    for (std::size_t i = state_->head; i < slots.size(); ++i) {
        if (!slots[i]) continue;
        // Numbers restart because base becomes 0 below: hole, A, hole, B turns into A at 0 and B
        // at 1.
        slots[i]->listIndex_ = out;
        if (out != i) slots[out] = std::move(slots[i]);
        ++out;
    }
    slots.resize(out);
    state_->base = 0;
    state_->head = 0;
}

void ObjectList::DropTrailingHoles() {
    auto& slots = state_->slots;
    while (!slots.empty() && !slots.back()) slots.pop_back();
    state_->head = std::min(state_->head, slots.size());
    if (slots.empty()) state_->base = state_->head = 0;
}

void ObjectList::DropLeadingHoles() {
    auto& slots = state_->slots;
    while (state_->head < slots.size() && !slots[state_->head]) ++state_->head;
    // The slots themselves go once they outnumber the objects, so the list's
    // memory follows its size; no object is renumbered.
    if (state_->head > kHolesBeforeSqueeze && state_->head > live_) ErasePrefix();
}

void ObjectList::ErasePrefix() const {
    if (state_->head == 0) return;
    auto& slots = state_->slots;
    slots.erase(slots.begin(), slots.begin() + static_cast<std::ptrdiff_t>(state_->head));
    // With base 0 and head 3, object number 3 moves from slot 3 to slot 0, and 3 minus the new
    // base still finds it.
    state_->base += state_->head;
    state_->head = 0;
}

}  // namespace engine
