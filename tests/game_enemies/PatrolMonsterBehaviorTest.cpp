// The patrol monster: walking to its point, lurking, the two ways its attack
// starts, the light dimmed before the sprint, the speed steps, the kill, and
// switching it off and on mid-hunt.
#include <string>
#include <vector>

#include "PatrolFixture.h"

using namespace engine;
using patrol_test::PatrolMonsterBehavior;
using patrol_test::PatrolTest;
using patrol_test::State;

namespace {

class PatrolHunt : public PatrolTest {
protected:
    std::vector<std::string> SpeedStepLines() const {
        std::vector<std::string> out;
        for (const auto& line : log().lines())
            if (line.type == LogType::Info && line.text.find("to max speed") != std::string::npos)
                out.push_back(line.text);
        return out;
    }
};

TEST_F(PatrolHunt, ItWalksToThePointAndAttacksAFarPlayerOnlyAfterLurkingThere) {
    Floor();
    MakePlayer({15, 0, 0});
    PatrolMonsterBehavior& m = MakePatrol({-10, 0, 0}, {-4, 0, 0});
    Tick();
    ASSERT_TRUE(m.isActive);
    EXPECT_EQ(m.currState, State::patrolling);
    EXPECT_NEAR(m.agent->destination().x, -4, 0.3f);  // the point, not the player
    EXPECT_FLOAT_EQ(AnimSpeed(m), 1);

    // About two seconds of walking, longer than timeToAttack: none of it counts.
    int walking = 0;
    while (m.timeToAttack.CurrentDuration() == 0 && walking < 500) {
        EXPECT_EQ(m.currState, State::patrolling);
        Tick();
        ++walking;
    }
    EXPECT_GT(walking, 60);
    EXPECT_NEAR(m.transform().position().x, -4, 0.3f);

    // Lurking: one second of game time, then the attack (no flashlight, so at once).
    const int lurking = TicksUntilState(m, State::attacking);
    EXPECT_NEAR(lurking, 50, 1);
    EXPECT_FLOAT_EQ(m.agent->speed(), 2);
    EXPECT_FLOAT_EQ(m.walkSpeed, 3);  // the sprint does not touch it
    EXPECT_NEAR(m.agent->destination().x, 15, 0.3f);
    Tick();
    EXPECT_FLOAT_EQ(AnimSpeed(m), 1.5f);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(PatrolHunt, ANearPlayerTriggersTheAttackOnArrivalButNotOnTheWay) {
    Floor();
    MakePlayer({-7, 0, 1.5f});  // passed at 1.5 m on the way, 3.4 m from the point
    PatrolMonsterBehavior& m = MakePatrol({-10, 0, 0}, {-4, 0, 0}, [](PatrolMonsterBehavior& mm) {
        mm.timeToAttack = game::Timer(100);
        mm.minDist = 3.5f;
    });
    int ticks = 0;
    while (m.currState == State::patrolling && ticks < 500) {
        Tick();
        ++ticks;
    }
    EXPECT_EQ(m.currState, State::attacking);
    EXPECT_NEAR(m.transform().position().x, -4, 0.3f);   // it went all the way first
    EXPECT_LT(m.timeToAttack.CurrentDuration(), 0.05f);  // and attacked on its first frame there

    // The sprint reaches the player and kills.
    ASSERT_TRUE(TickUntil([&] { return !m.isActive; }, 300));
    EXPECT_EQ(m.currState, State::idle);
    EXPECT_EQ(lifeMusic->musicClip, killMusic);
    EXPECT_TRUE(m.lookTarget->active);
    EXPECT_FLOAT_EQ(m.agent->speed(), 2);  // no speed steps: sprintSpeed throughout
    EXPECT_TRUE(SpeedStepLines().empty());
    const Vector3 held = m.transform().position();
    Ticks(50);
    EXPECT_EQ(m.currState, State::idle);  // no way back to patrolling
    EXPECT_EQ(m.transform().position(), held);
    EXPECT_EQ(ErrorsWith("Patrol"), 0);  // the half-built player's own complaints aside
}

TEST_F(PatrolHunt, TheSprintStartsOnlyWhenTheDimmedLightIsBack) {
    Floor();
    auto& player = MakePlayer({-6, 0, 1}, true);
    auto* flash = player.GetComponentInChildren<game::FlashLight>();
    PatrolMonsterBehavior& m = MakePatrol({-10, 0, 0}, {-4, 0, 0});
    ASSERT_GT(TicksUntilState(m, State::idle), 0);
    EXPECT_FALSE(flash->isPowered());
    int flicker = 0;
    while (m.currState == State::idle && flicker < 200) {
        EXPECT_FALSE(flash->isPowered());
        EXPECT_FLOAT_EQ(m.agent->speed(), 3);  // still the walking speed
        Tick();
        ++flicker;
    }
    EXPECT_NEAR(flicker, 25, 2);  // the half-second power-off clip
    EXPECT_EQ(m.currState, State::attacking);
    EXPECT_TRUE(flash->isPowered());
    EXPECT_FLOAT_EQ(flash->currProfile().intensity, 0.4f);
    EXPECT_FLOAT_EQ(flash->currProfile().range, 0.6f);
    EXPECT_FLOAT_EQ(m.agent->speed(), 2);
    EXPECT_NEAR(m.agent->destination().z, 1, 0.3f);
}

TEST_F(PatrolHunt, EachSpeedStepStandsScreamingThenRaisesSpeedAndAnimation) {
    Floor();
    MakePlayer({15, 0, 15});
    PatrolMonsterBehavior& m = MakePatrol({-10, 0, 0}, {-4, 0, 0}, [](PatrolMonsterBehavior& mm) {
        mm.timeToAttack = game::Timer(0);
        mm.speedIncreaseIterations = 3;
    });
    ASSERT_GT(TicksUntilState(m, State::attacking), 0);

    struct Step {
        float speed, anim;
        const char* line;
    };
    const Step steps[] = {
        {3, 2, "0.33333334 to max speed"}, {4, 2.5f, "0.6666667 to max speed"}, {5, 3, "1 to max speed"}};
    std::vector<std::string> lines;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.line);
        EXPECT_NEAR(TicksUntilState(m, State::idle), 21, 1);  // 0.4 s of sprinting
        EXPECT_TRUE(m.agent->isStopped());
        EXPECT_TRUE(Screaming(m));
        const Vector3 held = m.transform().position();
        const float before = m.agent->speed();
        int standing = 0;
        while (m.currState == State::idle && standing < 100) {
            EXPECT_EQ(m.transform().position(), held);  // the player's head start
            EXPECT_FLOAT_EQ(m.agent->speed(), before);
            Tick();
            ++standing;
        }
        EXPECT_NEAR(standing, 25, 1);  // 0.5 s
        EXPECT_EQ(m.currState, State::attacking);
        EXPECT_FALSE(m.agent->isStopped());
        EXPECT_FLOAT_EQ(m.agent->speed(), step.speed);
        EXPECT_FLOAT_EQ(AnimSpeed(m), step.anim);
        EXPECT_FLOAT_EQ(m.timeToIncreaseSpeed.CurrentDuration(), 0);
        lines.push_back(step.line);
        EXPECT_EQ(SpeedStepLines(), lines);
        Tick();
        EXPECT_FLOAT_EQ(AnimSpeed(m), step.anim);  // the walk keeps pace with the step
        EXPECT_GT(Distance(m.transform().position(), held), 0);
    }
    EXPECT_EQ(m.currSpeedIncreaseIterations, 3);
    EXPECT_FALSE(m.CheckUpdateSpeedIncrease());
    Ticks(60);  // no further steps
    EXPECT_EQ(m.currState, State::attacking);
    EXPECT_FLOAT_EQ(m.agent->speed(), 5);
    EXPECT_EQ(SpeedStepLines().size(), 3u);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(PatrolHunt, ReachingThePlayerWinsOverASpeedStepDueOnTheSameFrame) {
    Floor();
    MakePlayer({-4, 0, 0});  // waiting at the patrol point
    PatrolMonsterBehavior& m = MakePatrol({-10, 0, 0}, {-4, 0, 0}, [](PatrolMonsterBehavior& mm) {
        mm.speedIncreaseIterations = 2;
        mm.timeToIncreaseSpeed = game::Timer(0);  // a step is due on every sprinting frame
    });
    ASSERT_GT(TicksUntilState(m, State::attacking), 0);
    Tick();
    EXPECT_EQ(m.currState, State::idle);
    EXPECT_FALSE(m.isActive);
    EXPECT_EQ(lifeMusic->musicClip, killMusic);
    Ticks(40);
    EXPECT_EQ(m.currSpeedIncreaseIterations, 0);
    EXPECT_TRUE(SpeedStepLines().empty());
}

TEST_F(PatrolHunt, SwitchedOffItFreezesWhereItIsAndResumesWhenSwitchedOn) {
    Floor();
    MakePlayer({15, 0, 15});
    PatrolMonsterBehavior& m = MakePatrol({-10, 0, 0}, {-4, 0, 0});
    ASSERT_TRUE(TickUntil([&] { return m.timeToAttack.CurrentDuration() >= 0.5f; }, 500));
    m.SetMonsterInActive();
    const float lurked = m.timeToAttack.CurrentDuration();
    Ticks(100);
    EXPECT_EQ(m.currState, State::patrolling);
    EXPECT_FLOAT_EQ(m.timeToAttack.CurrentDuration(), lurked);
    m.SetMonsterActive();
    EXPECT_NEAR(TicksUntilState(m, State::attacking), (1 - lurked) / 0.02f + 1, 1.5f);
}

TEST_F(PatrolHunt, ASpeedStepRunningWhenSwitchedOffEndsButLeavesItStanding) {
    Floor();
    MakePlayer({15, 0, 15});
    PatrolMonsterBehavior& m = MakePatrol({-10, 0, 0}, {-4, 0, 0}, [](PatrolMonsterBehavior& mm) {
        mm.timeToAttack = game::Timer(0);
        mm.speedIncreaseIterations = 1;
    });
    ASSERT_GT(TicksUntilState(m, State::attacking), 0);
    ASSERT_GT(TicksUntilState(m, State::idle), 0);
    m.SetMonsterInActive();
    const Vector3 held = m.transform().position();
    Ticks(40);
    EXPECT_EQ(m.currState, State::attacking);  // the step ran to its end
    EXPECT_EQ(m.currSpeedIncreaseIterations, 1);
    EXPECT_FLOAT_EQ(m.agent->speed(), 5);
    EXPECT_EQ(SpeedStepLines(), std::vector<std::string>{"1 to max speed"});
    EXPECT_TRUE(m.agent->isStopped());
    EXPECT_EQ(m.transform().position(), held);

    m.SetMonsterActive();
    Ticks(25);
    EXPECT_GT(Distance(m.transform().position(), held), 0.1f);
    EXPECT_EQ(m.currState, State::attacking);
}

TEST_F(PatrolHunt, AMissingPatrolPointIsReportedAndTheHuntGoesOn) {
    Floor();
    MakePlayer({-4, 0, 0});
    PatrolMonsterBehavior& m = MakePatrol({-10, 0, 0}, {-4, 0, 0}, [](PatrolMonsterBehavior& mm) {
        mm.patrolPoint = {};
        mm.timeToAttack = game::Timer(0);
    });
    Tick();
    EXPECT_EQ(ErrorsWith("PatrolMonsterBehavior on 'Patrol': no patrolPoint is set"), 1);
    // The start-up's own destination, the player, is where it lurks and then strikes.
    ASSERT_TRUE(TickUntil([&] { return !m.isActive; }, 500));
    EXPECT_EQ(lifeMusic->musicClip, killMusic);
    EXPECT_EQ(ErrorsWith("Patrol"), 1);
}

}  // namespace
