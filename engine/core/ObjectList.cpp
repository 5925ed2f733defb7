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
    return slots_[index].get();
}

std::size_t ObjectList::IndexOf(const SceneObject& object) const {
    Squeeze();
    return object.listIndex_;
}

void ObjectList::Add(Owned object) {
    object->listIndex_ = slots_.size();
    slots_.push_back(std::move(object));
    ++live_;
}

ObjectList::Owned ObjectList::Take(SceneObject& object) {
    const std::size_t i = object.listIndex_;
    if (i >= slots_.size() || slots_[i].get() != &object) return nullptr;
    Owned owned = std::move(slots_[i]);
    --live_;
    DropTrailingHoles();
    const std::size_t holes = slots_.size() - live_;
    if (holes > kHolesBeforeSqueeze && holes > live_) Squeeze();
    return owned;
}

void ObjectList::Move(SceneObject& object, std::size_t index) {
    Squeeze();
    const std::size_t from = object.listIndex_;
    if (from >= slots_.size() || slots_[from].get() != &object) return;
    const std::size_t to = std::min(index, slots_.size() - 1);
    if (from == to) return;
    if (from < to) std::rotate(slots_.begin() + from, slots_.begin() + from + 1, slots_.begin() + to + 1);
    else std::rotate(slots_.begin() + to, slots_.begin() + from, slots_.begin() + from + 1);
    for (std::size_t i = std::min(from, to); i <= std::max(from, to); ++i) slots_[i]->listIndex_ = i;
}

ObjectList::Owned ObjectList::PopBack() {
    DropTrailingHoles();
    if (slots_.empty()) return nullptr;
    Owned owned = std::move(slots_.back());
    slots_.pop_back();
    --live_;
    DropTrailingHoles();
    return owned;
}

void ObjectList::Clear() {
    // In place, so the list stays whole (with holes) while each object goes.
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i]) {
            Owned owned = std::move(slots_[i]);
            --live_;
        }
    slots_.clear();
    live_ = 0;
}

void ObjectList::Squeeze() const {
    if (slots_.size() == live_) return;
    std::size_t out = 0;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (!slots_[i]) continue;
        slots_[i]->listIndex_ = out;
        if (out != i) slots_[out] = std::move(slots_[i]);
        ++out;
    }
    slots_.resize(out);
}

void ObjectList::DropTrailingHoles() {
    while (!slots_.empty() && !slots_.back()) slots_.pop_back();
}

}  // namespace engine
