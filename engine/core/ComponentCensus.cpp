#include "engine/core/ComponentCensus.h"

#include <typeinfo>

namespace engine {

ComponentCensus::ComponentCensus() = default;

ComponentCensus::~ComponentCensus() {
    for (auto& bucket : buckets_)
        for (Component* c : bucket->members) c->census_ = nullptr;
}

void ComponentCensus::Add(Component& component) {
    if (component.census_) return;
    Bucket*& bucket = byType_[std::type_index(typeid(component))];
    if (!bucket) {
        buckets_.push_back(std::make_unique<Bucket>());
        bucket = buckets_.back().get();
    }
    component.census_ = bucket;
    component.censusIndex_ = bucket->members.size();
    bucket->members.push_back(&component);
}

void ComponentCensus::Remove(Component& component) {
    auto* bucket = static_cast<Bucket*>(component.census_);
    if (!bucket) return;
    auto& members = bucket->members;
    const std::size_t i = component.censusIndex_;
    if (i < members.size() && members[i] == &component) {
        // Order within a bucket means nothing, so the last member fills the gap.
        members[i] = members.back();
        members[i]->censusIndex_ = i;
        members.pop_back();
    }
    component.census_ = nullptr;
}

}  // namespace engine
