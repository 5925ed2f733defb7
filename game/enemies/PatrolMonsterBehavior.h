#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "game/core/Timer.h"
#include "game/effects/FlashLight.h"
#include "game/enemies/MonsterBehavior.h"

namespace game {

/// A monster that walks to its patrol point and lurks there until it has
/// waited long enough or the player comes too close. Then it kills the
/// player's light with a flicker, brings it back dimmer and, once the light is
/// back, sprints at the player, growing faster in steps (each announced by a
/// scream it stands still for) until it reaches the player and kills.
/// It attacks once: there is no way back to patrolling.
class PatrolMonsterBehavior : public MonsterBehavior {
    ENGINE_TYPE(PatrolMonsterBehavior)
public:
    enum class State { patrolling = 0, attacking = 1, idle = 2 };

    engine::Ref<engine::Transform> patrolPoint;  ///< Where it walks to and lurks.
    Timer timeToAttack;                          ///< Seconds lurking at the patrol point before it attacks on its own.
    float minDist = 0;         ///< Straight-line distance under which the player triggers the attack, metres. [>= 0]
    float sprintSpeed = 0;     ///< Agent speed when the attack starts, metres per second. [>= 0]
    float maxSprintSpeed = 0;  ///< Agent speed after the last speed step, metres per second. [>= 0]
    int speedIncreaseIterations = 0;          ///< Number of speed steps. [>= 0]
    Timer timeToIncreaseSpeed;                ///< Seconds of sprinting between speed steps.
    float screamTimeBeforeSpeedIncrease = 0;  ///< Seconds it stands screaming before each speed step. [>= 0]
    std::string walkSpeedMultiplierName;      ///< The animator's float parameter scaling the walking animation.
    float animSprintSpeed = 0;                ///< That parameter while sprinting, before any speed step. [>= 0]
    float maxAnimSprintSpeed = 0;             ///< That parameter after the last speed step. [>= 0]
    FlashLight::LightProfile dimProfile;      ///< Given to the player's flashlight when the attack is prepared.
    State currState = State::patrolling;
    int currSpeedIncreaseIterations = 0;  ///< Speed steps taken so far.

    /// Sprints at the player: attacking, agent speed sprintSpeed (walkSpeed is kept).
    void StartAttack();
    /// True once timeToAttack has run out; otherwise advances it and answers false.
    bool CheckUpdateAttackTimer();
    /// True once timeToIncreaseSpeed has run out; otherwise advances it and answers false.
    bool CheckUpdateSpeedIncreaseTimer();
    /// False once every speed step is taken, else CheckUpdateSpeedIncreaseTimer.
    bool CheckUpdateSpeedIncrease();

    void Update() override;

protected:
    /// The core's start-up, then the patrol point as the first destination.
    engine::Routine StartUp() override;
    /// Dims the player's light, waits for it to come back, then attacks.
    engine::Routine PrepareAttack();
    /// Stands screaming, then takes the next speed step and sprints on.
    engine::Routine IncreaseSpeed();

private:
    void SetAnimSpeed(float value);
    bool PlayerNearerThan(float distance);
    /// The sprint's share of the way from its first to its last speed step. [0, 1]
    float StepFraction() const;
    bool startedUp_ = false;  // the state machine waits for the patrol point to be set
};

}  // namespace game
