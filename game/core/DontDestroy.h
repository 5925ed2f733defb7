#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace game {

/// Before the first frame, lifts its object to the root (keeping its world
/// pose) and makes it survive scene changes.
class DontDestroy : public engine::Behaviour {
    ENGINE_TYPE(DontDestroy)
public:
    void Start() override;
};

}  // namespace game
