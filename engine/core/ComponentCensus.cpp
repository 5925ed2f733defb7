/*
 * Lists components by exact type, in the order added. Each component holds its bucket and a
 * number; the number minus the bucket's base is its slot, so removal needs no search. Removal
 * leaves a null hole, and holes are closed once they pass a fixed count and outnumber the live
 * members.
 */
#include "engine/core/ComponentCensus.h"

#include <typeinfo>

namespace engine {

namespace {
// Holes tolerated besides outnumbering the members: small buckets never bother.
constexpr std::size_t kHolesBeforeSqueeze = 32;
constexpr std::size_t kRenumberPast = std::size_t{1} << 30;
}  // namespace

ComponentCensus::ComponentCensus() = default;

// Components may outlive the census; a null census_ keeps their destructors from using a freed
// bucket.
ComponentCensus::~ComponentCensus() {
    for (auto& bucket : buckets_)
        for (Component* c : bucket->members)
            if (c) c->census_ = nullptr;
}

void ComponentCensus::Add(Component& component) {
    if (component.census_) return;
    Bucket*& slot = byType_[&typeid(component)];
    if (!slot) {
        buckets_.push_back(std::make_unique<Bucket>());
        slot = buckets_.back().get();
    }
    Bucket* bucket = slot;
    if (bucket->live == 0) bucket->first = bucket->members.size();
    component.census_ = bucket;
    component.censusIndex_ = static_cast<std::uint32_t>(bucket->base + bucket->members.size());
    bucket->members.push_back(&component);
    ++bucket->live;
}

void ComponentCensus::Remove(Component& component) {
    // Uses the stored bucket, not typeid: in ~Component the dynamic type is already Component.
    auto* bucket = static_cast<Bucket*>(component.census_);
    if (!bucket) return;
    auto& members = bucket->members;
    component.census_ = nullptr;
    if (component.censusIndex_ < bucket->base) return;
    const std::size_t i = component.censusIndex_ - bucket->base;
    if (i >= members.size() || members[i] != &component) return;
    members[i] = nullptr;
    --bucket->live;
    // Returning here also leaves at least one non-null member for the trimming loops below, which
    // test no bounds.
    if (bucket->live == 0) {
        members.clear();
        bucket->first = bucket->base = 0;
        return;
    }
    while (!members.back()) members.pop_back();
    if (i == bucket->first) {
        while (!members[bucket->first]) ++bucket->first;
        if (bucket->first > kHolesBeforeSqueeze && bucket->first > bucket->live) {
            if (bucket->base > kRenumberPast) {
                Squeeze(*bucket);  // numbers stay well inside their 32 bits, however long the run
                return;
            }
            members.erase(members.begin(), members.begin() + static_cast<std::ptrdiff_t>(bucket->first));
            // With 33 leading holes and 20 live, base goes from 0 to 33: number 40 now means slot
            // 7, and no component is renumbered.
            bucket->base += bucket->first;
            bucket->first = 0;
        }
    }
    const std::size_t holes = members.size() - bucket->first - bucket->live;
    if (holes > kHolesBeforeSqueeze && holes > bucket->live) Squeeze(*bucket);
}

// Compacts in place and keeps the order; numbers restart at 0, so base must as well.
void ComponentCensus::Squeeze(Bucket& bucket) {
    std::size_t out = 0;
    for (Component* c : bucket.members) {
        if (!c) continue;
        c->censusIndex_ = static_cast<std::uint32_t>(out);
        bucket.members[out++] = c;
    }
    bucket.members.resize(out);
    bucket.first = bucket.base = 0;
}

}  // namespace engine
