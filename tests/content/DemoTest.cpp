// The playable slice end to end: the built-in input track reaches the second
// level through every milestone, in order, without an error.
#include <gtest/gtest.h>

#include "content/Demo.h"

namespace {

// Checks the demo's timeline in two ways: that a list of milestones appears at rising positions,
// and that two runs with equal options agree entry by entry. Both tests work on the finished
// result.
TEST(DemoTest, TheBuiltInTrackReachesTheSecondLevelThroughItsMilestones) {
    content::DemoOptions options;
    options.frames = 3000;
    content::DemoResult run = content::RunDemo(options, nullptr);

    ASSERT_TRUE(run.reachedFinalLevel) << run.summary;
    EXPECT_EQ(run.errors, 0) << run.summary;
    // Each milestone, in the order the level leads through them.
    const char* milestones[] = {
        "scene loaded: Start",        "input: tap PlayButton",         "host call: ShowAD_Start",
        "fader: fading out",          "scene loaded: Level1",          "scene unloaded: Start",
        "input: stick pushed forward", "player: walking -> sliding",   "player: sliding -> walking",
        "player: walking -> crawling", "input: tap Button_Space",      "player: pull",
        "player: pull released",       "player: crawling -> walking",
        "input: tap Button_F",         "flashlight: switched on",      "flashlight: power cut",
        "scene loaded: Level2",        "scene unloaded: Level1",       "flashlight: power restored",
    };
    // One below the first index, so a milestone at entry 0 passes while a negative result for a
    // missing one fails.
    int last = -1;
    for (const char* m : milestones) {
        int at = run.IndexOf(m);
        EXPECT_GT(at, last) << "milestone '" << m << "' missing or out of order";
        // The mark only moves forward, so one failure doesn't spoil the rest: with the mark at 12,
        // a milestone found at 5 fails, and the next is still measured against 12.
        if (at > last) last = at;
    }
    EXPECT_EQ(run.hostCalls, 1);
}

TEST(DemoTest, TheSameSeedGivesTheSameRun) {
    content::DemoOptions options;
    options.frames = 400;
    auto a = content::RunDemo(options, nullptr);
    auto b = content::RunDemo(options, nullptr);
    // Must stop the test on a mismatch, since the loop indexes both timelines by the length of the
    // first.
    ASSERT_EQ(a.timeline.size(), b.timeline.size());
    for (std::size_t i = 0; i < a.timeline.size(); ++i) {
        EXPECT_EQ(a.timeline[i].what, b.timeline[i].what);
        EXPECT_EQ(a.timeline[i].frame, b.timeline[i].frame);
    }
}

}  // namespace
