#pragma once

#include "game/audio/SoundPoolSystem.h"

namespace game {

/// Plays pooled sounds at a random point around the player, at a random
/// distance and a direction turned at random about the allowed axes. The sound
/// stays where it was placed; it does not follow the player.
class PosititonalSoundPoolSystem : public SoundPoolSystem {
    ENGINE_TYPE(PosititonalSoundPoolSystem)
public:
    /// Nearest distance from the player, units. [>= 0]
    float minRadius = 0;
    /// Farthest distance from the player, units. [>= minRadius]
    float maxRadius = 0;
    /// Per-axis factor on a random angle in [0, 360]: 0 keeps that axis fixed, 1 allows any angle. [0, 1]
    engine::Vector3 possibleDirections{0, 0, 0};
    /// Unturned direction from the player toward the sound, in the player's local space.
    engine::Vector3 defaultDirection{0, 0, 0};

    void Start() override;
    /// Before the player is found this is dropped with a warning; nothing is taken from the pool.
    void PlaySound() override;

    /// The player's transform once found; nullptr before.
    engine::Transform* target() const { return target_.Get(); }

private:
    engine::Routine FindPlayer();
    engine::Ref<engine::Transform> target_;
};

}  // namespace game
