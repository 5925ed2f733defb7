#include "game/enemies/PatrolMonsterBehavior.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"

namespace game {

namespace {

// The shortest text that reads back as the same float: 0.5 -> "0.5", 1 -> "1".
std::string FloatText(float value) {
    char buf[32];
#if defined(__cpp_lib_to_chars)
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string("?");
#else
    // Emscripten's libc++ has no floating-point to_chars: the fewest digits that read back.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(buf, nullptr) == value) break;
    }
    return buf;
#endif
}

}  // namespace

engine::Routine PatrolMonsterBehavior::StartUp() {
    co_await MonsterBehavior::StartUp();
    // The patrol point replaces the player as the first destination.
    if (engine::Transform* point = patrolPoint.Get()) SetAgentTarget(point->position());
    else ReportMissing("patrolPoint", "it lurks wherever its start-up sent it");
    currState = State::patrolling;
    startedUp_ = true;
}

void PatrolMonsterBehavior::Update() {
    MonsterBehavior::Update();
    if (!isActive || !startedUp_) return;

    switch (currState) {
        case State::patrolling:
            SetAnimSpeed(1);
            // Only lurking counts: on the way to the point neither the timer runs nor the distance matters.
            if (isAtDestination() && (CheckUpdateAttackTimer() || PlayerNearerThan(minDist))) {
                currState = State::idle;
                StartRoutine(PrepareAttack());
            }
            break;
        case State::attacking:
            // The walk keeps pace with the speed steps taken so far.
            SetAnimSpeed(animSprintSpeed + (maxAnimSprintSpeed - animSprintSpeed) * StepFraction());
            UpdatePath();
            // Reaching the player wins over a speed step due on the same frame.
            if (isAtDestination()) {
                currState = State::idle;
                StartKill();
            } else if (CheckUpdateSpeedIncrease()) {
                currState = State::idle;
                StartRoutine(IncreaseSpeed());
            }
            break;
        case State::idle:  // a routine is running, or the kill has happened
            break;
    }
}

void PatrolMonsterBehavior::StartAttack() {
    currState = State::attacking;
    if (engine::NavMeshAgent* a = agent.Get()) a->speed(sprintSpeed);
    else ReportMissing("agent", "it does not move");
    if (engine::Transform* t = target.Get()) SetAgentTarget(t->position());
    else ReportMissing("target", "it attacks nothing");
    // A monster switched off meanwhile keeps still until it is switched on again.
    if (engine::NavMeshAgent* a = agent.Get(); a && !isActive) a->isStopped(true);
}

bool PatrolMonsterBehavior::CheckUpdateAttackTimer() { return timeToAttack.CheckUpdateTimer(); }

bool PatrolMonsterBehavior::CheckUpdateSpeedIncreaseTimer() { return timeToIncreaseSpeed.CheckUpdateTimer(); }

bool PatrolMonsterBehavior::CheckUpdateSpeedIncrease() {
    if (currSpeedIncreaseIterations >= speedIncreaseIterations) return false;
    return CheckUpdateSpeedIncreaseTimer();
}

engine::Routine PatrolMonsterBehavior::PrepareAttack() {
    co_await DimPlayerLight(dimProfile);  // at once without a flashlight
    StartAttack();
}

engine::Routine PatrolMonsterBehavior::IncreaseSpeed() {
    if (engine::NavMeshAgent* a = agent.Get()) a->isStopped(true);
    else ReportMissing("agent", "it does not move");
    if (ScreamBehavior* scream = screamBehavior.Get()) scream->Scream();
    else ReportMissing("screamBehavior", "it does not scream");
    co_await engine::WaitSeconds(screamTimeBeforeSpeedIncrease);  // game time: the player's head start

    ++currSpeedIncreaseIterations;
    const float f = StepFraction();
    if (engine::NavMeshAgent* a = agent.Get()) a->speed(sprintSpeed + (maxSprintSpeed - sprintSpeed) * f);
    SetAnimSpeed(animSprintSpeed + (maxAnimSprintSpeed - animSprintSpeed) * f);
    timeToIncreaseSpeed.RestartTimer();
    engine::Log::Info(FloatText(f) + " to max speed");
    // A monster switched off meanwhile keeps still until it is switched on again.
    if (engine::NavMeshAgent* a = agent.Get(); a && isActive) a->isStopped(false);
    currState = State::attacking;
}

void PatrolMonsterBehavior::SetAnimSpeed(float value) {
    if (engine::Animator* anim = animator.Get()) anim->SetFloat(walkSpeedMultiplierName, value);
    else ReportMissing("animator", "the walking animation is not driven");
}

bool PatrolMonsterBehavior::PlayerNearerThan(float distance) {
    const engine::Transform* t = target.Get();
    if (!t) {
        ReportMissing("target", "only the lurking time starts its attack");
        return false;
    }
    return engine::Distance(transform().position(), t->position()) < distance;
}

float PatrolMonsterBehavior::StepFraction() const {
    if (speedIncreaseIterations <= 0) return 0;
    return static_cast<float>(currSpeedIncreaseIterations) / static_cast<float>(speedIncreaseIterations);
}

ENGINE_FIELDS(PatrolMonsterBehavior) {
    f.Field("patrolPoint", &T::patrolPoint);
    f.Field("timeToAttack", &T::timeToAttack).Unit("s");
    f.Field("minDist", &T::minDist).Unit("m").Min(0);
    f.Field("sprintSpeed", &T::sprintSpeed).Unit("m/s").Min(0);
    f.Field("maxSprintSpeed", &T::maxSprintSpeed).Unit("m/s").Min(0);
    f.Field("speedIncreaseIterations", &T::speedIncreaseIterations).Min(0);
    f.Field("timeToIncreaseSpeed", &T::timeToIncreaseSpeed).Unit("s");
    f.Field("screamTimeBeforeSpeedIncrease", &T::screamTimeBeforeSpeedIncrease).Unit("s").Min(0);
    f.Field("walkSpeedMultiplierName", &T::walkSpeedMultiplierName);
    f.Field("animSprintSpeed", &T::animSprintSpeed).Min(0);
    f.Field("maxAnimSprintSpeed", &T::maxAnimSprintSpeed).Min(0);
    f.Field("dimProfile", &T::dimProfile);
    f.Field("currState", &T::currState).Names({"patrolling", "attacking", "idle"});
    f.Field("currSpeedIncreaseIterations", &T::currSpeedIncreaseIterations);
}

}  // namespace game
