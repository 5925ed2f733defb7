#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Check.h"
#include "engine/core/Ref.h"
#include "game/core/ObjectFloat.h"
#include "game/player/HeartBeatBehavior.h"

namespace game {

/// Feeds the shared fear value into the player's heart and drains it back
/// toward 0, until the heart is stopped by a death.
class PlayerHeartHandler : public engine::Behaviour {
    ENGINE_TYPE(PlayerHeartHandler)
public:
    /// The shared fear value the monsters raise; set to 0 through SetValue on start.
    std::shared_ptr<ObjectFloat> scareMeter;
    engine::Ref<HeartBeatBehavior> playerHeart;  ///< The player's heart.
    float fadeOutSpeed = 0.5f;                   ///< How much the scare meter drains, per second. [>= 0]

    void Start() override;
    void Update() override;

private:
    engine::LogOnce missing_;
};

}  // namespace game
