/*
 * Tests small state holders that components share: plain values, a timer, a counter, a multiplier
 * with limited uses and the player's control state. These have a ResetState, and the tests check
 * what it restores as well as what it leaves alone. Callbacks matter as much as values: the tests
 * fix whether a change is announced and whether the callback runs before or after it. Iteration is
 * the exception, a component that only compares its own number with a shared Counter.
 */
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/core/Counter.h"
#include "game/core/Iteration.h"
#include "game/core/Multiplier.h"
#include "game/core/ObjectFloat.h"
#include "game/core/ObjectString.h"
#include "game/core/ObjectTimer.h"
#include "game/core/PlayerState.h"

#include "EngineTest.h"

using namespace engine;
using namespace game;

namespace {

using SharedAssetTest = testing_support::EngineTest;

TEST_F(SharedAssetTest, ObjectFloatNotifiesOnlyThroughSetValue) {
    ObjectFloat f(2);
    EXPECT_FLOAT_EQ(f.Value(), 2);
    int notified = 0;
    // The test never stores -1 in f, so this value would show that the subscriber had not run.
    float seen = -1;
    f.OnValueChanged.Add([&] {
        ++notified;
        seen = f.Value();
    });

    // Writing through Value changes the number silently, and so does ResetState, which takes it
    // from 7 back to 2. Code that relies on subscribers has to use SetValue.
    f.Value(7);
    EXPECT_EQ(notified, 0);
    f.ResetState();
    EXPECT_FLOAT_EQ(f.Value(), 2);
    EXPECT_EQ(notified, 0);

    f.SetValue(5);
    EXPECT_EQ(notified, 1);
    EXPECT_FLOAT_EQ(seen, 5);  // stored before the subscribers hear of it
    // SetValue changes the current value only, so a later reset would still give 2.
    EXPECT_FLOAT_EQ(f.DefaultValue(), 2);
}

TEST_F(SharedAssetTest, ObjectStringAndObjectTimerResetToTheirStart) {
    ObjectString s("intro");
    s.SetValue("outro");
    EXPECT_EQ(s.Value(), "outro");
    s.ResetState();
    EXPECT_EQ(s.Value(), "intro");

    ObjectTimer t(3);
    // Two of three seconds have passed. The reset clears the elapsed time and keeps the duration.
    t.timer.UpdateTimer(2);
    t.ResetState();
    EXPECT_FLOAT_EQ(t.timer.CurrentDuration(), 0);
    EXPECT_FLOAT_EQ(t.timer.Duration(), 3);
}

TEST_F(SharedAssetTest, CounterCallbackSeesTheCountBeforeTheIncrement) {
    Counter c(4);
    std::vector<int> seen;
    // The callback runs before the count goes up: it sees 4 and the count becomes 5, then it sees
    // 5 and the count becomes 6.
    c.OnIterate = [&] { seen.push_back(c.Iteration()); };
    c.Iterate();
    c.Iterate();
    EXPECT_EQ(seen, (std::vector<int>{4, 5}));
    EXPECT_EQ(c.Iteration(), 6);
    c.ResetState();
    EXPECT_EQ(c.Iteration(), 4);

    c.OnIterate = nullptr;  // an empty callback is simply skipped
    c.Iterate();
    EXPECT_EQ(c.Iteration(), 5);
}

TEST_F(SharedAssetTest, CounterCountsEvenWhenItsCallbackThrows) {
    Counter c;
    c.OnIterate = [] { throw std::runtime_error("iterate handler broke"); };
    // The exception must not leave Iterate. It is logged, and the count still goes from 0 to 1.
    c.Iterate();
    EXPECT_EQ(c.Iteration(), 1);
    EXPECT_TRUE(log().Contains("iterate handler broke", LogType::Error));
}

TEST_F(SharedAssetTest, IterationComparesWithItsCounter) {
    auto counter = std::make_shared<Counter>(2);
    auto& it = MakeWith<Iteration>("step", [&](Iteration& i) {
        i.counter = counter;
        // Only an exact match answers true: the counter starts at 2, matches at 3 and no longer
        // matches at 4.
        i.iteraton = 3;
    });
    EXPECT_FALSE(it.IsIteration());
    counter->Iterate();
    EXPECT_TRUE(it.IsIteration());
    counter->Iterate();
    EXPECT_FALSE(it.IsIteration());
    EXPECT_EQ(Errors(), 0);
}

TEST_F(SharedAssetTest, IterationWithoutCounterLogsAndAnswersFalse) {
    auto& it = MakeWith<Iteration>("step");
    EXPECT_FALSE(it.IsIteration());
    EXPECT_EQ(log().Count("Set Counter!", LogType::Error), 1);
    // Stops the test here if nothing was logged, since back() on an empty vector is undefined.
    ASSERT_FALSE(log().lines().empty());
    EXPECT_EQ(log().lines().back().text, "Set Counter!");
}

TEST_F(SharedAssetTest, MultiplierEndsWhenItsUsesReachTheTotal) {
    struct Case {
        int total, uses;
        bool ended;
    };
    // The multiplier has ended once uses reach or pass the total. With a total of 0 it has ended
    // before its first use, and with 3 uses out of 2 it stays ended.
    for (auto [total, uses, ended] : {Case{0, 0, true}, Case{2, 1, false}, Case{2, 2, true}, Case{2, 3, true}}) {
        Multiplier m;
        m.totalIterations = total;
        for (int i = 0; i < uses; ++i) m.Iterate();
        EXPECT_EQ(m.Ended(), ended) << "total " << total << ", uses " << uses;
        m.ResetState();
        EXPECT_EQ(m.currIterations, 0);
    }
}

TEST_F(SharedAssetTest, PlayerStateFreesThePointerOnlyForUI) {
    PlayerState p;
    // The pointer starts hidden and locked, so any state that freed it by mistake would show.
    // Locked and World must leave both settings as they are.
    Cursor::visible(false);
    Cursor::lockState(CursorLockMode::Locked);

    p.SetState(PlayerState::State::Locked);
    EXPECT_EQ(p.cameraState(), PlayerState::State::Locked);
    EXPECT_FALSE(Cursor::visible());
    p.SetState(PlayerState::State::World);
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::Locked);

    p.SetState(PlayerState::State::UI);
    EXPECT_EQ(p.cameraState(), PlayerState::State::UI);
    EXPECT_TRUE(Cursor::visible());
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::None);
}

TEST_F(SharedAssetTest, PlayerStateResetsToFreeWorldLook) {
    PlayerState p;
    p.SetState(PlayerState::State::Locked);
    p.LockedPosition(true);
    // Hidden just before the reset, so that a reset which freed the pointer would be noticed.
    Cursor::visible(false);
    p.ResetState();
    EXPECT_EQ(p.cameraState(), PlayerState::State::World);
    EXPECT_FALSE(p.LockedPosition());
    EXPECT_FALSE(Cursor::visible());  // a reset is not a menu: the pointer stays as it was
}

}  // namespace
