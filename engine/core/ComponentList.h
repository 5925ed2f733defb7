#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

#include "engine/core/ObjectPool.h"

namespace engine {

class Component;

/// An object's components, in the order they were added. The first few live
/// inside the object itself, so most objects need no list of their own and a
/// walk over many objects (a teardown above all) does not fetch one per object.
/// A longer list moves to a block of the object pool.
class ComponentList {
public:
    using value_type = std::unique_ptr<Component>;
    using iterator = value_type*;
    using const_iterator = const value_type*;

    ComponentList() = default;
    ~ComponentList() {
        while (size_ > 0) pop_back();
        if (data_ != Inline()) FreeObjectMemory(data_, capacity_ * sizeof(value_type));
    }
    ComponentList(const ComponentList&) = delete;
    ComponentList& operator=(const ComponentList&) = delete;

    iterator begin() { return data_; }
    iterator end() { return data_ + size_; }
    const_iterator begin() const { return data_; }
    const_iterator end() const { return data_ + size_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    value_type& operator[](std::size_t i) { return data_[i]; }
    const value_type& operator[](std::size_t i) const { return data_[i]; }
    value_type& front() { return data_[0]; }
    const value_type& front() const { return data_[0]; }
    value_type& back() { return data_[size_ - 1]; }
    const value_type& back() const { return data_[size_ - 1]; }

    void push_back(value_type component) {
        if (size_ == capacity_) Grow();
        new (data_ + size_) value_type(std::move(component));
        ++size_;
    }
    /// Destroys the last component.
    void pop_back() {
        // Out of the list first, so the component's destructor sees the list without it.
        value_type last = std::move(data_[size_ - 1]);
        data_[size_ - 1].~value_type();
        --size_;
    }
    /// Takes one out, keeping the order of the rest; returns the place after it.
    iterator erase(iterator at) {
        for (iterator i = at; i + 1 != end(); ++i) *i = std::move(*(i + 1));
        data_[size_ - 1].~value_type();
        --size_;
        return at;
    }

private:
    static constexpr std::uint32_t kInline = 3;

    void Grow() {
        const std::uint32_t capacity = capacity_ * 2;
        auto* grown = static_cast<value_type*>(AllocateObjectMemory(capacity * sizeof(value_type)));
        for (std::uint32_t i = 0; i < size_; ++i) {
            new (grown + i) value_type(std::move(data_[i]));
            data_[i].~value_type();
        }
        if (data_ != Inline()) FreeObjectMemory(data_, capacity_ * sizeof(value_type));
        data_ = grown;
        capacity_ = capacity;
    }

    value_type* Inline() { return reinterpret_cast<value_type*>(inline_); }

    alignas(value_type) unsigned char inline_[kInline * sizeof(value_type)];
    value_type* data_ = Inline();
    std::uint32_t size_ = 0;
    std::uint32_t capacity_ = kInline;
};

}  // namespace engine
