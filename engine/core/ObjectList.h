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
/// them, so readers only ever see the objects, in order.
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

    const_iterator begin() const { return {slots_.data(), slots_.data() + slots_.size()}; }
    const_iterator end() const { return {slots_.data() + slots_.size(), slots_.data() + slots_.size()}; }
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
    std::size_t slotCount() const { return slots_.size(); }
    SceneObject* slot(std::size_t i) const { return slots_[i].get(); }

private:
    void Squeeze() const;
    void DropTrailingHoles();

    mutable std::vector<Owned> slots_;
    std::size_t live_ = 0;
};

}  // namespace engine
