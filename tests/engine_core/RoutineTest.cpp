/*
 * Drives coroutines started by components and checks in which frame each wait resumes. Host's
 * routines append a text to events, often with the frame number, so one list comparison shows both
 * order and timing. A test adds a Host, hands a routine to StartRoutine, which runs it at once up
 * to its first wait, and then ticks frames of 20 ms. Further tests cover what ends a routine: its
 * object, an explicit stop or an exception.
 */
#include <string>
#include <vector>

#include "engine/core/RoutineScheduler.h"

#include "EngineTest.h"

using namespace engine;

namespace {

class Host : public Behaviour {
    ENGINE_TYPE(Host)
public:
    std::vector<std::string> events;
    int cleanups = 0;

    Routine Seconds(float s) {
        co_await WaitSeconds(s);
        events.push_back("seconds@" + std::to_string(Time::frameCount()));
    }
    Routine RealSeconds(float s) {
        co_await WaitRealSeconds(s);
        events.push_back("real@" + std::to_string(Time::frameCount()));
    }
    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            co_await NextFrame{};
            events.push_back("frame@" + std::to_string(Time::frameCount()));
        }
    }
    // Has no end of its own. The guard lives in the coroutine frame, so cleanups rises only when
    // that frame is destroyed, which lets a test see that a stopped routine was unwound.
    Routine Forever() {
        struct Guard {
            Host* h;
            ~Guard() { ++h->cleanups; }
        } guard{this};
        while (true) {
            co_await NextFrame{};
            events.push_back("tick");
        }
    }
    // The pointer is read again on later checks, so the caller's bool has to outlive the wait.
    Routine Until(bool* flag) {
        co_await WaitUntil([flag] { return *flag; });
        events.push_back("until@" + std::to_string(Time::frameCount()));
    }
    Routine EndFrame() {
        co_await EndOfFrame{};
        events.push_back("eof@" + std::to_string(Time::frameCount()));
    }
    Routine Child() {
        events.push_back("child-start");
        // 0.05 s is two and a half frames of 20 ms, so the wait ends in the third frame.
        co_await WaitSeconds(0.05f);
        events.push_back("child-end");
    }
    Routine Parent() {
        events.push_back("parent-start");
        co_await Child();
        events.push_back("parent-after@" + std::to_string(Time::frameCount()));
    }
    Routine InstantChild() {
        events.push_back("instant");
        co_return;
    }
    Routine ParentOfInstant() {
        co_await InstantChild();
        events.push_back("after-instant@" + std::to_string(Time::frameCount()));
    }
    Routine Throws() {
        co_await NextFrame{};
        throw std::runtime_error("routine broke");
    }
    // Stopping from inside can't cut off code that is already running: the text after
    // StopAllRoutines is still recorded, and the routine ends at the next co_await.
    Routine StopsItself() {
        co_await NextFrame{};
        StopAllRoutines();
        events.push_back("still-runs-to-next-wait");
        co_await NextFrame{};
        events.push_back("never");
    }
    void Ping() { events.push_back("ping@" + std::to_string(Time::frameCount())); }
};

ENGINE_MESSAGES(Host) { m.Op("Ping", &Host::Ping); }

using RoutineTest = testing_support::EngineTest;

TEST_F(RoutineTest, WaitOfThreeSecondsResumesAfterExactly150FramesOfTwentyMilliseconds) {
    auto* h = Make().AddComponent<Host>();
    h->StartRoutine(h->Seconds(3.0f));
    // 149 frames are 2.98 s, one short of the wait; the next one reaches 3.00 s.
    Ticks(149);
    EXPECT_TRUE(h->events.empty());
    Tick();
    EXPECT_EQ(h->events, (std::vector<std::string>{"seconds@150"}));
}

TEST_F(RoutineTest, TimeScaleZeroFreezesGameTimeWaitsButNotRealTimeOnes) {
    auto* h = Make().AddComponent<Host>();
    h->StartRoutine(h->Seconds(0.1f));
    h->StartRoutine(h->RealSeconds(0.1f));
    // Frames go on counting while game time stands still. Real time reaches 0.1 s in frame 5; game
    // time needs five more frames after the ten frozen ones, hence 15.
    Time::timeScale(0);
    Ticks(10);
    EXPECT_EQ(h->events, (std::vector<std::string>{"real@5"}));
    Time::timeScale(1);
    Ticks(5);
    EXPECT_EQ(h->events, (std::vector<std::string>{"real@5", "seconds@15"}));
}

TEST_F(RoutineTest, NextFramePredicateAndEndOfFrame) {
    auto* h = Make().AddComponent<Host>();
    bool flag = false;
    h->StartRoutine(h->Frames(2));
    h->StartRoutine(h->Until(&flag));
    Tick();
    Tick();
    flag = true;
    Tick();
    h->StartRoutine(h->EndFrame());  // outside a frame: the next frame's end
    Tick();
    EXPECT_EQ(h->events, (std::vector<std::string>{"frame@1", "frame@2", "until@3", "eof@4"}));
}

TEST_F(RoutineTest, AwaitingARoutineWaitsForItAndAnInstantChildDoesNotCostAFrame) {
    auto* h = Make().AddComponent<Host>();
    h->StartRoutine(h->Parent());
    // Both texts are there before any tick, since a started routine and the child it awaits run at
    // once to their first wait.
    EXPECT_EQ(h->events, (std::vector<std::string>{"parent-start", "child-start"}));
    Ticks(3);
    EXPECT_EQ(h->events.back(), "parent-after@3");
    h->events.clear();
    h->StartRoutine(h->ParentOfInstant());
    // Still frame 3: no tick came between the start and the parent's last line.
    EXPECT_EQ(h->events, (std::vector<std::string>{"instant", "after-instant@3"}));
}

TEST_F(RoutineTest, DisablingKeepsRoutinesDeactivatingStopsThem) {
    auto* h = Make().AddComponent<Host>();
    h->StartRoutine(h->Forever());
    h->enabled(false);
    Ticks(2);
    EXPECT_EQ(h->events.size(), 2u);
    h->gameObject().SetActive(false);
    EXPECT_EQ(h->cleanups, 1);  // the routine's scope guard ran
    h->gameObject().SetActive(true);
    // The stopped routine does not come back with the object: the count stays at the 2 from
    // before.
    Ticks(2);
    EXPECT_EQ(h->events.size(), 2u);
}

TEST_F(RoutineTest, RoutineDiesWithItsObjectAndCannotStartOnAnInactiveOne) {
    auto* h = Make().AddComponent<Host>();
    h->StartRoutine(h->Forever());
    Destroy(h->gameObject());
    Tick();
    EXPECT_EQ(runtime().routines().count(), 0u);

    auto& off = Make("off");
    off.SetActive(false);
    auto* h2 = off.AddComponent<Host>();
    EXPECT_FALSE(h2->StartRoutine(h2->Forever()));
    EXPECT_TRUE(
        log().Contains("Routine couldn't be started because the game object 'off' is inactive!", LogType::Error));
}

TEST_F(RoutineTest, StopRoutineStopAllAndSelfStop) {
    auto* h = Make().AddComponent<Host>();
    RoutineHandle a = h->StartRoutine(h->Forever());
    EXPECT_TRUE(a.IsRunning());
    // Stopped before any tick, so this routine adds no text to events.
    h->StopRoutine(a);
    EXPECT_FALSE(a.IsRunning());
    h->StartRoutine(h->StopsItself());
    Ticks(3);
    EXPECT_EQ(h->events, (std::vector<std::string>{"still-runs-to-next-wait"}));
}

TEST_F(RoutineTest, ExceptionInARoutineIsLoggedAndEndsIt) {
    auto* h = Make("thrower").AddComponent<Host>();
    h->StartRoutine(h->Throws());
    Ticks(2);
    EXPECT_TRUE(log().Contains("Exception in Host.routine on 'thrower': routine broke", LogType::Error));
    EXPECT_EQ(runtime().routines().count(), 0u);
}

TEST_F(RoutineTest, InvokeCallsADeclaredOperationAfterGameTime) {
    auto* h = Make().AddComponent<Host>();
    h->Invoke("Ping", 0.1f);
    EXPECT_TRUE(h->IsInvoking("Ping"));
    Ticks(5);
    EXPECT_EQ(h->events, (std::vector<std::string>{"ping@5"}));
    h->Invoke("Ping", 0.1f);
    h->CancelInvoke("Ping");
    // Ten frames are twice the delay, so a call that had not been cancelled would have shown up by
    // now.
    Ticks(10);
    EXPECT_EQ(h->events.size(), 1u);
    h->Invoke("Nope", 0.1f);
    EXPECT_TRUE(log().Contains("declares no operation 'Nope'", LogType::Error));
}

}  // namespace
