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
    return PlaceOf(object);
}

std::size_t ObjectList::PlaceOf(const SceneObject& object) const {
    if (object.listIndex_ < base_) return slots_.size();
    const std::size_t i = object.listIndex_ - base_;
    return i < slots_.size() && slots_[i].get() == &object ? i : slots_.size();
}

void ObjectList::Add(Owned object) {
    object->listIndex_ = base_ + slots_.size();
    slots_.push_back(std::move(object));
    ++live_;
}

ObjectList::Owned ObjectList::Take(SceneObject& object) {
    const std::size_t i = PlaceOf(object);
    if (i == slots_.size()) return nullptr;
    Owned owned = std::move(slots_[i]);
    --live_;
    DropTrailingHoles();
    if (i == head_) DropLeadingHoles();
    const std::size_t holes = slots_.size() - head_ - live_;
    if (holes > kHolesBeforeSqueeze && holes > live_) Squeeze();
    return owned;
}

void ObjectList::Move(SceneObject& object, std::size_t index) {
    Squeeze();
    const std::size_t from = PlaceOf(object);
    if (from == slots_.size()) return;
    const std::size_t to = std::min(index, slots_.size() - 1);
    if (from == to) return;
    if (from < to) std::rotate(slots_.begin() + from, slots_.begin() + from + 1, slots_.begin() + to + 1);
    else std::rotate(slots_.begin() + to, slots_.begin() + from, slots_.begin() + from + 1);
    for (std::size_t i = std::min(from, to); i <= std::max(from, to); ++i) slots_[i]->listIndex_ = base_ + i;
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
    head_ = 0;
}

void ObjectList::Squeeze() const {
    if (slots_.size() - head_ == live_) {
        ErasePrefix();
        return;
    }
    std::size_t out = 0;
    for (std::size_t i = head_; i < slots_.size(); ++i) {
        if (!slots_[i]) continue;
        slots_[i]->listIndex_ = out;
        if (out != i) slots_[out] = std::move(slots_[i]);
        ++out;
    }
    slots_.resize(out);
    base_ = 0;
    head_ = 0;
}

void ObjectList::DropTrailingHoles() {
    while (!slots_.empty() && !slots_.back()) slots_.pop_back();
    head_ = std::min(head_, slots_.size());
    if (slots_.empty()) base_ = head_ = 0;
}

void ObjectList::DropLeadingHoles() {
    while (head_ < slots_.size() && !slots_[head_]) ++head_;
    // The slots themselves go once they outnumber the objects, so the list's
    // memory follows its size; no object is renumbered.
    if (head_ > kHolesBeforeSqueeze && head_ > live_) ErasePrefix();
}

void ObjectList::ErasePrefix() const {
    if (head_ == 0) return;
    slots_.erase(slots_.begin(), slots_.begin() + static_cast<std::ptrdiff_t>(head_));
    base_ += head_;
    head_ = 0;
}

}  // namespace engine
