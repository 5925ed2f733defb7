/*
 * Tests a timer that adds up elapsed time and calls back once its duration is reached. Most tests
 * pass the time step by hand, which gives exact sums without running frames. The last ones embed
 * timers in a component and let the engine's frame time drive them. A restarting timer goes back
 * to zero when it ends, while the other kind keeps counting.
 */
#include <stdexcept>
#include <vector>

#include "game/core/Timer.h"

#include "EngineTest.h"

using namespace engine;
using game::Timer;

namespace {

using TimerTest = testing_support::EngineTest;

TEST_F(TimerTest, ConstructionSetsDurationAndLeavesTheRestAtRest) {
    Timer plain(2.5f);
    EXPECT_FLOAT_EQ(plain.Duration(), 2.5f);
    EXPECT_FLOAT_EQ(plain.CurrentDuration(), 0);
    EXPECT_FALSE(plain.ShouldRestart());
    EXPECT_FALSE(plain.Active());
    EXPECT_FALSE(plain.OnTimerEnded);

    int ended = 0;
    Timer full(
        1, [&] { ++ended; }, true);
    EXPECT_TRUE(full.ShouldRestart());
    full.UpdateTimer(1);
    EXPECT_EQ(ended, 1);
}

TEST_F(TimerTest, RestartingTimerDropsTheOvershootAndEndsOnce) {
    int ended = 0;
    Timer t(
        1, [&] { ++ended; }, true);
    t.UpdateTimer(0.6f);
    EXPECT_EQ(ended, 0);
    t.UpdateTimer(0.9f);  // 1.5 s: past the end
    EXPECT_FLOAT_EQ(t.CurrentDuration(), 0);
    EXPECT_EQ(ended, 1);
    // Starting again from 0, this brings the timer to 0.5 s and it does not end. Had the overshoot
    // of 0.5 s been carried over, it would reach 1 s here and end a second time.
    t.UpdateTimer(0.5f);
    EXPECT_EQ(ended, 1);
}

TEST_F(TimerTest, NonRestartingTimerKeepsCountingAndEndsOnEveryFurtherUpdate) {
    int ended = 0;
    Timer t(
        1, [&] { ++ended; }, false);
    t.UpdateTimer(1.0f);  // exactly the duration counts as ended
    EXPECT_TRUE(t.TimerEnded());
    EXPECT_EQ(ended, 1);
    // The time goes from 1.0 to 1.25 and then 1.5, at or past the end each time, so the callback
    // has run three times.
    t.UpdateTimer(0.25f);
    t.UpdateTimer(0.25f);
    EXPECT_FLOAT_EQ(t.CurrentDuration(), 1.5f);
    EXPECT_EQ(ended, 3);
}

TEST_F(TimerTest, SetDurationKeepsElapsedTimeAndRestartClearsIt) {
    Timer t(1);
    t.UpdateTimer(0.75f);  // no callback: nothing to call
    // Shortening the duration below the 0.75 s already elapsed makes the timer count as ended at
    // once, without another update.
    t.SetDuration(0.5f);
    EXPECT_FLOAT_EQ(t.CurrentDuration(), 0.75f);
    EXPECT_TRUE(t.TimerEnded());
    t.RestartTimer();
    EXPECT_FLOAT_EQ(t.CurrentDuration(), 0);
    EXPECT_FALSE(t.TimerEnded());
}

TEST_F(TimerTest, ThrowingCallbackIsLoggedAndTheTimerStillAdvances) {
    Timer t(
        0.1f, [] { throw std::runtime_error("timer callback broke"); }, true);
    // The exception stays inside UpdateTimer, and the restart to zero still happens.
    t.UpdateTimer(0.2f);
    EXPECT_FLOAT_EQ(t.CurrentDuration(), 0);
    EXPECT_TRUE(log().Contains("timer callback broke", LogType::Error));
}

// Advances its timers from the frame, as a component embedding one does.
class TimerUser : public Behaviour {
    ENGINE_TYPE(TimerUser)
public:
    // Both timers have the same duration, so any difference between them comes from the method
    // that advances them.
    Timer checked{0.05f};
    Timer updated{0.05f};
    std::vector<bool> answers;
    void Update() override {
        answers.push_back(checked.CheckUpdateTimer());
        updated.UpdateTimer();
    }
};

TEST_F(TimerTest, FrameTimeDrivesUpdatesAndCheckStopsOnceEnded) {
    auto& user = MakeWith<TimerUser>("user");
    Ticks(5);
    // 0.02, 0.04, 0.06 (ended by this advance, still false), then true without advancing.
    EXPECT_EQ(user.answers, (std::vector<bool>{false, false, false, true, true}));
    // The checked timer stopped after three steps of 0.02 s, while the other took all five and ran
    // on past its end to 0.10 s.
    EXPECT_NEAR(user.checked.CurrentDuration(), 0.06f, 1e-5f);
    EXPECT_NEAR(user.updated.CurrentDuration(), 0.10f, 1e-5f);
}

TEST_F(TimerTest, PausedGameHoldsTheTimer) {
    auto& user = MakeWith<TimerUser>("user");
    // A time scale of zero makes the frame time zero, so three frames add nothing.
    Time::timeScale(0);
    Ticks(3);
    EXPECT_FLOAT_EQ(user.updated.CurrentDuration(), 0);
}

}  // namespace
