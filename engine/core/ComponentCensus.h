#pragma once

#include <cstddef>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

/// The live components of a run, by concrete type. Lets a search for a type
/// that has no live component, or only one, answer without walking every
/// scene (FindObjectOfType at start-up, once per monster, was quadratic).
class ComponentCensus {
public:
    ComponentCensus();
    ~ComponentCensus();
    ComponentCensus(const ComponentCensus&) = delete;
    ComponentCensus& operator=(const ComponentCensus&) = delete;

    void Add(Component& component);
    void Remove(Component& component);

    /// Live components that are a T: how many (counting stops at 2), and one of them.
    template <typename T>
    std::size_t CountOf(Component*& one) const {
        std::size_t n = 0;
        one = nullptr;
        for (const auto& bucket : buckets_) {
            if (bucket->members.empty()) continue;
            // Every member of a bucket has the same concrete type, so the first one answers for all.
            if (!dynamic_cast<T*>(bucket->members.front())) continue;
            if (!one) one = bucket->members.front();
            n += bucket->members.size();
            if (n > 1) return n;
        }
        return n;
    }

private:
    struct Bucket {
        std::vector<Component*> members;
    };
    std::vector<std::unique_ptr<Bucket>> buckets_;
    std::unordered_map<std::type_index, Bucket*> byType_;
};

}  // namespace engine
