#pragma once

#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/SharedAsset.h"

namespace engine {

/// One typed group of settings a volume profile overrides (fog, ...).
class VolumeComponent {
public:
    virtual ~VolumeComponent() = default;
    virtual std::string_view TypeName() const = 0;
    bool active = true;  ///< Whether the override takes part; an inactive one is skipped by the renderer.
};

/// The settings a volume applies, as typed overrides looked up by type. Shared
/// between volumes and held by std::shared_ptr like every shared asset.
class VolumeProfile : public SharedAsset {
public:
    /// The override of this type, nullptr when the profile holds none.
    template <typename T>
    T* TryGet() const {
        static_assert(std::is_base_of_v<VolumeComponent, T>);
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    bool TryGet(T*& out) const {
        out = TryGet<T>();
        return out != nullptr;
    }
    template <typename T>
    bool Has() const {
        return TryGet<T>() != nullptr;
    }
    /// Adds an override of this type, or returns the one already there.
    template <typename T>
    T& Add() {
        if (T* existing = TryGet<T>()) return *existing;
        components_.push_back(std::make_unique<T>());
        return static_cast<T&>(*components_.back());
    }
    template <typename T>
    void Remove() {
        std::erase_if(components_, [](const auto& c) { return dynamic_cast<T*>(c.get()) != nullptr; });
    }
    const std::vector<std::unique_ptr<VolumeComponent>>& components() const { return components_; }

private:
    std::vector<std::unique_ptr<VolumeComponent>> components_;
};

}  // namespace engine
