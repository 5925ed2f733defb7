#pragma once

#include "engine/core/Transform.h"

namespace game {

/// Small extensions the publisher framework uses when it prepares its objects.
class Quorl_KuoZhan {
public:
    Quorl_KuoZhan() = delete;

    /// Puts the transform at the world origin with no rotation and a local scale of one; returns it.
    static engine::Transform& Zero(engine::Transform& trans);
};

}  // namespace game
