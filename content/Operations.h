#pragma once
// Small components that give a scene's wiring operations the game's own
// components do not offer, so action lists and events stay data a file holds:
// shaking the player's camera with a profile of the scene's, handing a
// multiplier to a fun meter, and a door leaf's open and shut poses.

#include <memory>

#include "engine/core/Engine.h"
#include "game/core/Multiplier.h"
#include "game/player/CameraShake.h"
#include "game/scripting/FunStat.h"

namespace content {

/// "Shake": shakes the running camera shake (the player's, from whatever scene) with this profile.
class CameraShakeCall : public engine::Behaviour {
    ENGINE_TYPE(CameraShakeCall)
public:
    game::CameraShake::ShakeProfile profile;  ///< The shake it starts.
    void Shake();
};

/// "Give": makes the multiplier the fun meter's active one.
class FunMultiplierCall : public engine::Behaviour {
    ENGINE_TYPE(FunMultiplierCall)
public:
    std::shared_ptr<game::FunStat> stat;           ///< The meter.
    std::shared_ptr<game::Multiplier> multiplier;  ///< What scales its next increases.
    void Give();
};

/// "Open" and "Close": puts its object at the open or the shut pose (world position and Euler degrees).
/// A door's swing animation moves nothing; its leaf takes its end pose when the swing ends.
class LeafPoses : public engine::Behaviour {
    ENGINE_TYPE(LeafPoses)
public:
    engine::Vector3 openPosition{0};
    engine::Vector3 openEuler{0};  ///< Degrees.
    engine::Vector3 closedPosition{0};
    engine::Vector3 closedEuler{0};  ///< Degrees.
    void Open();
    void Close();
};

}  // namespace content
