#pragma once
// A patrol monster on the chase core's test floor: every reference wired, a
// patrol point, quick timers, and an animator with the walking flag and the
// walk-speed multiplier.

#include <functional>
#include <memory>
#include <string>

#include "game/enemies/PatrolMonsterBehavior.h"

#include "MonsterFixture.h"

namespace patrol_test {

using engine::Vector3;
using game::PatrolMonsterBehavior;
using State = game::PatrolMonsterBehavior::State;

class PatrolTest : public monster_test::MonsterTest {
protected:
    engine::SceneObject* point = nullptr;

    /// The monster at `at`, its patrol point at `patrolAt`; setup changes fields before it wakes.
    PatrolMonsterBehavior& MakePatrol(Vector3 at, Vector3 patrolAt,
                                      const std::function<void(PatrolMonsterBehavior&)>& setup = {}) {
        engine::BuildScope scope;
        point = &Make("PatrolPoint");
        point->transform().position(patrolAt);
        ChaserParts parts;
        parts.screamSeconds = 0.1f;
        parts.pathRefresh = 0.2f;
        parts.spatialVoice = false;
        parts.walkMultiplier = true;
        auto& m = MakeChaser<PatrolMonsterBehavior>(at, "Patrol", parts);
        m.patrolPoint = &point->transform();
        m.timeToAttack = game::Timer(1);
        m.minDist = 3;
        m.sprintSpeed = 2;
        m.maxSprintSpeed = 5;
        m.speedIncreaseIterations = 0;
        m.timeToIncreaseSpeed = game::Timer(0.4f);
        m.screamTimeBeforeSpeedIncrease = 0.5f;
        m.walkSpeedMultiplierName = "walkMult";
        m.animSprintSpeed = 1.5f;
        m.maxAnimSprintSpeed = 3;
        m.dimProfile = {0.4f, 0.6f};
        if (setup) setup(m);
        return m;
    }

    static float AnimSpeed(PatrolMonsterBehavior& m) { return m.animator->GetFloat("walkMult"); }
    static bool Screaming(PatrolMonsterBehavior& m) { return m.screamBehavior->Screaming(); }
    /// Ticks until the state is want; the number of ticks it took, or -1.
    int TicksUntilState(PatrolMonsterBehavior& m, State want, int limit = 1000) {
        for (int i = 1; i <= limit; ++i) {
            Tick();
            if (m.currState == want) return i;
        }
        return -1;
    }
};

}  // namespace patrol_test
