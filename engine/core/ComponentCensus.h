#pragma once

#include <cstddef>
#include <memory>
#include <typeinfo>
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
            if (bucket->live == 0) continue;
            // Every member of a bucket has the same concrete type, so one member answers for all.
            Component* member = bucket->members[bucket->first];
            if (!dynamic_cast<T*>(member)) continue;
            if (!one) one = member;
            n += bucket->live;
            if (n > 1) return n;
        }
        return n;
    }

private:
    // A member that leaves leaves a hole (moving the last member into its place
    // would touch a second component, far away in memory, for every one
    // destroyed); holes are squeezed out once they outnumber the members.
    // Holes at the front (components going in the order they came) are dropped
    // without renumbering: a member's number counts from the bucket's first slot ever.
    struct Bucket {
        std::vector<Component*> members;
        std::size_t live = 0;
        std::size_t first = 0;  // members before this place are holes
        std::size_t base = 0;   // the number of members[0]
    };
    static void Squeeze(Bucket& bucket);

    std::vector<std::unique_ptr<Bucket>> buckets_;
    // By the address of the type's info: hashing that is a pointer's worth of
    // work, where a type index hashes and compares the type's name. Should one
    // type ever have two infos (a type in two shared libraries), it gets two
    // buckets, which CountOf adds up all the same.
    std::unordered_map<const std::type_info*, Bucket*> byType_;
};

}  // namespace engine
