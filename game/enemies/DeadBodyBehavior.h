#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Check.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/Timer.h"

namespace game {

/// On a body with a rigid body: held still until Throw, then slides forward
/// and tumbles, bouncing up with a thud on an impact at most once per cooldown.
class DeadBodyBehavior : public engine::Behaviour {
    ENGINE_TYPE(DeadBodyBehavior)
public:
    float bounceForce = 3;                         ///< Upward speed given on each impact, units per second.
    float throwForce = 5;                          ///< Horizontal speed while thrown, units per second.
    float rotationalForce = 5;                     ///< Spin about the world x axis while thrown, radians per second.
    bool thrown = false;                           ///< False until Throw; there is no way back.
    engine::Ref<engine::Rigidbody> rb;             ///< The body's rigid body.
    engine::Ref<engine::AudioSource> soundSource;  ///< Plays its clip once on each impact that bounces.
    Timer soundCooldown{0.5f};                     ///< Shortest time between thuds and bounces; Duration in seconds.
    engine::Vector3 forceDir{0, 0, 1};             ///< The body's forward direction, taken before the first frame.

    void Throw() { thrown = true; }

    void Start() override;
    void Update() override;
    void OnCollisionEnter(engine::Collision& collision) override;

private:
    engine::LogOnce missing_;
};

}  // namespace game
