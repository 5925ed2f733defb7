/*
 * Checks that broken invariants reach the assert hook and that ordinary engine work breaks none.
 * The fixture installs a hook that records the failure and throws, and tests then read g_failures.
 * Builds without asserts take another path: one test checks that the condition is not evaluated,
 * another is skipped.
 */
#include <string>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/RoutineScheduler.h"

#include "EngineTest.h"

using namespace engine;

namespace {

struct Failure {
    std::string condition, message;
};
// Global because the hook is a plain function with no fixture to store into; SetUp empties it so
// failures do not leak between tests.
std::vector<Failure> g_failures;

// Records the failure and leaves by throwing, as the default hook would abort:
// nothing after a broken invariant runs.
void RecordingHook(const char* condition, const char* message, const char*, int) {
    // Recorded before the throw, so a failure stays visible even if the engine catches the
    // exception on its way out.
    g_failures.push_back({condition, message});
    throw std::logic_error(message);
}

class AssertTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_failures.clear();
        previous_ = SetAssertHook(&RecordingHook);
    }
    void TearDown() override {
        // Put back before the base teardown, which therefore runs under the previous hook, as the
        // base setup did.
        SetAssertHook(previous_);
        EngineTest::TearDown();
    }
    AssertHook previous_ = nullptr;
};

class Owner : public Behaviour {
    ENGINE_TYPE(Owner)
public:
    Routine Idle() { co_await NextFrame{}; }
};

TEST_F(AssertTest, TheHookHearsABrokenInvariantOnlyWhereAssertsAreCompiledIn) {
    int evaluated = 0;
    auto failing = [&] {
        ++evaluated;
        return false;
    };
    // An ordinary if, so both branches must compile in either kind of build.
    if (CRAWLSPACE_ASSERTS) {
        EXPECT_THROW(ENGINE_ASSERT(failing(), "the test's invariant"), std::logic_error);
        ASSERT_EQ(g_failures.size(), 1u);
        EXPECT_EQ(g_failures[0].condition, "failing()");
        EXPECT_EQ(g_failures[0].message, "the test's invariant");
        EXPECT_EQ(evaluated, 1);
    } else {
        ENGINE_ASSERT(failing(), "the test's invariant");
        EXPECT_TRUE(g_failures.empty());
        EXPECT_EQ(evaluated, 0) << "a release build does not even evaluate the condition";
    }
}

TEST_F(AssertTest, TheSchedulerRefusesAChildStartedOutsideItsParent) {
    if (!CRAWLSPACE_ASSERTS) GTEST_SKIP() << "asserts are compiled out in this build";
    auto& owner = *Make("Owner").AddComponent<Owner>();
    RoutineRecord notRunning;
    // The record has an owner but the scheduler never ran it, so it cannot count as a running
    // parent.
    notRunning.owner = Ref<Behaviour>(owner);
    EXPECT_THROW(runtime().routines().StartChild(notRunning, owner.Idle()), std::logic_error);
    ASSERT_EQ(g_failures.size(), 1u);
    EXPECT_EQ(g_failures[0].message, "a child routine starts from inside its running parent");
}

TEST_F(AssertTest, AWholeFrameKeepsEveryInvariant) {
    // Objects made and destroyed, routines run, every phase passed: the hook stays silent.
    auto& owner = *Make("Owner").AddComponent<Owner>();
    owner.StartRoutine(owner.Idle());
    Make("Doomed");
    Destroy(&Make("Doomed too"));
    // Gives the routine frames to resume and finish in, and lets the deferred destroy happen.
    Ticks(3);
    EXPECT_TRUE(g_failures.empty());
}

}  // namespace
