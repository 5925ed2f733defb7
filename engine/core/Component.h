#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class SceneObject;
class Transform;

/// Something attached to a scene object. Its name is its object's name.
class Component : public Object {
public:
    ~Component() override;

    SceneObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    const std::string& name() const override;
    void name(std::string value) override;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;
    std::string_view TypeName() const override { return "Component"; }

    /// Editor-time preparation (renaming the object, building children, finding
    /// pieces). Content code calls it right after adding the component.
    virtual void Reset() {}

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent() const;

protected:
    Component() : Object(ObjectKind::Component) {}
    explicit Component(ObjectKind kind) : Object(kind) {}

private:
    friend class SceneObject;
    friend class ComponentCensus;
    // First, so that it fills the tail of the base's layout.
    std::uint32_t censusIndex_ = 0;  // number in the census bucket
    SceneObject* owner_ = nullptr;
    void* census_ = nullptr;  // the census bucket listing this component, nullptr when unlisted
};

}  // namespace engine
