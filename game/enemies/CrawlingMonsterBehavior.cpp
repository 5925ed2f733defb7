/*
 * Runs the monster's state each frame on top of the base update. While chasing, it picks a speed
 * from the straight-line distance to the target, but decides on the kill by the remaining path
 * length. Reaching killDist switches the state to idle, in which the monster is held still and
 * turned toward the player. RestartKillTimer renews the time during which a close monster moves
 * slowly.
 */
#include "game/enemies/CrawlingMonsterBehavior.h"

#include "engine/core/Fields.h"
#include "engine/core/Messages.h"
#include "engine/math/Math.h"

namespace game {

ENGINE_MESSAGES(CrawlingMonsterBehavior) { m.Op("RestartKillTimer", &CrawlingMonsterBehavior::RestartKillTimer); }

void CrawlingMonsterBehavior::RestartKillTimer() { slowChaseTime.RestartTimer(); }

// Checks run from far to near. With maxDistance 20, slowingDistance 6 and slowMinDistance 2, a
// distance of 25 gives catchUpSpeed, 10 walkSpeed, 4 slowSpeed and 1 closeQuaterSpeed, the last
// two only until slowChaseTime ends.
float CrawlingMonsterBehavior::GetSpeed(float currDist) {
    if (currDist > maxDistance) return catchUpSpeed;
    if (currDist >= slowingDistance) return walkSpeed;
    if (slowChaseTime.TimerEnded()) return walkSpeed;
    // This is reached only within slowingDistance, so frames spent farther away do not advance the
    // timer here.
    slowChaseTime.UpdateTimer();
    return currDist < slowMinDistance ? closeQuaterSpeed : slowSpeed;
}

void CrawlingMonsterBehavior::Update() {
    MonsterBehavior::Update();
    if (!isActive) return;
    switch (currState) {
        case States::chasing: Chase(); break;
        case States::idle: FacePlayer(); break;
        case States::attacking: break;
    }
}

void CrawlingMonsterBehavior::Chase() {
    engine::NavMeshAgent* a = agent.Get();
    if (!a) {
        ReportMissing("agent", "it does not move");
        return;
    }
    const engine::Transform* t = target.Get();
    if (!t) {
        ReportMissing("target", "it chases nothing");
        return;
    }
    a->speed(GetSpeed(engine::Distance(transform().position(), t->position())));

    // An agent without a path reads a remaining length of 0: that is not
    // closeness (a monster placed active has none until its first refresh).
    if (a->hasPath() && a->remainingDistance() < killDist) {
        // Leaving chasing before the kill starts keeps the next Update from starting a second one.
        currState = States::idle;
        StartRoutine(DimPlayerLight(closeQuarterLighting));  // the kill does not wait for the flicker
        StartKill();
    }
    UpdatePath();
}

void CrawlingMonsterBehavior::FacePlayer() {
    if (engine::NavMeshAgent* a = agent.Get()) a->speed(0);
    else ReportMissing("agent", "it is not held still");
    const engine::Transform* t = target.Get();
    if (!t) {
        ReportMissing("target", "it faces nothing");
        return;
    }
    // The height difference is kept, so the monster tilts toward a player above or below it.
    const engine::Vector3 toPlayer = t->position() - transform().position();
    if (glm::length(toPlayer) <= 1e-6f) return;  // standing on it: no direction to face
    transform().rotation(engine::LookRotation(glm::normalize(toPlayer)));
}

ENGINE_FIELDS(CrawlingMonsterBehavior) {
    f.Field("slowingDistance", &T::slowingDistance).Unit("m").Min(0);
    f.Field("slowMinDistance", &T::slowMinDistance).Unit("m").Min(0);
    f.Field("slowChaseTime", &T::slowChaseTime).Unit("s");
    f.Field("slowSpeed", &T::slowSpeed).Unit("m/s").Min(0);
    f.Field("closeQuaterSpeed", &T::closeQuaterSpeed).Unit("m/s").Min(0);
    f.Field("maxDistance", &T::maxDistance).Unit("m");
    f.Field("catchUpSpeed", &T::catchUpSpeed).Unit("m/s").Min(0);
    f.Field("closeQuarterLighting", &T::closeQuarterLighting);
    f.Field("currState", &T::currState).Names({"chasing", "idle", "attacking"});
}

}  // namespace game
