#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace game {

/// Makes its object survive scene changes, before the first frame.
class PersistentObject : public engine::Behaviour {
    ENGINE_TYPE(PersistentObject)
public:
    void Start() override;
};

}  // namespace game
