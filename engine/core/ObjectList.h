#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

namespace engine {

class SceneObject;

/// The ordered children of an object, or the root objects of a scene, owned.
/// Each object knows its slot, so leaving the list costs the same however long
/// the list is: it leaves a hole. Holes are squeezed out once they outnumber
/// the objects, or as soon as something asks for a position; iteration skips
/// them, so readers only ever see the objects, in order. Holes at the front
/// (a list emptied first to last, as unloading and teardown do) are dropped
/// without renumbering, and so without touching the objects that remain: an
/// object's slot number counts from the first slot the list ever had.
class ObjectList {
public:
    using Owned = std::unique_ptr<SceneObject>;

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Owned;
        using difference_type = std::ptrdiff_t;
        using pointer = const Owned*;
        using reference = const Owned&;

        const_iterator() = default;
        const_iterator(const Owned* at, const Owned* end) : at_(at), end_(end) { SkipHoles(); }
        reference operator*() const { return *at_; }
        pointer operator->() const { return at_; }
        const_iterator& operator++() {
            ++at_;
            SkipHoles();
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++*this;
            return before;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.at_ == b.at_; }

    private:
        void SkipHoles() {
            while (at_ != end_ && !*at_) ++at_;
        }
        const Owned* at_ = nullptr;
        const Owned* end_ = nullptr;
    };

    ObjectList();
    ~ObjectList();
    ObjectList(const ObjectList&) = delete;
    ObjectList& operator=(const ObjectList&) = delete;

    const_iterator begin() const {
        return state_ ? const_iterator(Data() + state_->head, Data() + state_->slots.size()) : const_iterator();
    }
    const_iterator end() const {
        return state_ ? const_iterator(Data() + state_->slots.size(), Data() + state_->slots.size()) : const_iterator();
    }
    /// Objects in the list (holes not counted).
    std::size_t size() const { return live_; }
    bool empty() const { return live_ == 0; }

    /// The object at a position, nullptr past the end.
    SceneObject* At(std::size_t index) const;
    /// Position of an object of this list.
    std::size_t IndexOf(const SceneObject& object) const;

    /// Appends an object; the list owns it from here.
    void Add(Owned object);
    /// Takes an object of this list out; nullptr when it is not in it.
    Owned Take(SceneObject& object);
    /// Moves an object of this list to a position (clamped to the list).
    void Move(SceneObject& object, std::size_t index);
    /// Takes the last object out; nullptr when empty.
    Owned PopBack();
    /// Destroys every object, first to last.
    void Clear();

    /// Slots, holes included, for walks by position that must survive objects
    /// being added meanwhile (added ones come last).
    std::size_t slotCount() const { return state_ ? state_->slots.size() : 0; }
    SceneObject* slot(std::size_t i) const { return state_->slots[i].get(); }

private:
    // Most objects have no children: their list is a null pointer and a count.
    struct State {
        std::vector<Owned> slots;
        std::size_t base = 0;  // slot number of slots[0]
        std::size_t head = 0;  // slots before this one are holes
    };
    const Owned* Data() const { return state_->slots.data(); }
    /// Where an object of this list sits in the slots, or the slot count when it is not in it.
    std::size_t PlaceOf(const SceneObject& object) const;
    void Squeeze() const;
    void DropTrailingHoles();
    void DropLeadingHoles();
    void ErasePrefix() const;

    std::unique_ptr<State> state_;
    std::size_t live_ = 0;
};

}  // namespace engine
