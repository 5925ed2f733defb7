#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace game {

/// Base of components that a pool hands out: switching the component off (or
/// deactivating its object) reports back through OnDisabled.
/// A subclass that overrides OnDisable calls this one too.
template <typename T>
class Poolable : public engine::Behaviour {
    ENGINE_TYPE(Poolable)
public:
    /// Raised with this component whenever it is disabled.
    engine::Event<Poolable<T>&> OnDisabled;

    void OnDisable() override { OnDisabled.Invoke(*this); }

protected:
    Poolable() = default;
};

}  // namespace game
