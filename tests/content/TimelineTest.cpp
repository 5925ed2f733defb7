// What the runner's timeline says about the run, beside what the game does:
// fades by the fader's own state at any frame length, and no complaint about
// what the content keeps across scene changes.
#include <gtest/gtest.h>

#include <string>

#include "content/Demo.h"

namespace {

TEST(TimelineTest, FadesAreReportedByTheFadersStateEvenWithVeryShortFrames) {
    // A millisecond a frame moves the opacity too little for a trend to see.
    content::DemoOptions options;
    options.scripted = true;  // a recording brings its own frame lengths
    options.delta = 0.001f;
    options.frames = 6000;
    content::DemoResult run = content::RunDemo(options, nullptr);
    int last = -1;
    for (const char* m : {"fader: covered at 1.00", "fader: fading in from 1.00", "fader: clear",
                          "fader: fading out from 0.00", "fader: covered at 1.00", "fader: fading in from 1.00"}) {
        const int at = run.IndexOf(m, last + 1);
        EXPECT_GE(at, 0) << "'" << m << "' missing after entry " << last;
        if (at >= 0) last = at;
    }
    EXPECT_FALSE(run.Has("fader: holding"));
}

TEST(TimelineTest, TheInterfaceRootIsKeptWithoutAWarningAboutItsChildren) {
    content::DemoOptions options;
    options.trace = true;  // every log line goes into the timeline
    content::DemoResult run = content::RunDemo(options, nullptr);
    ASSERT_TRUE(run.reachedGoal) << run.summary;
    EXPECT_FALSE(run.Has("DontDestroyOnLoad only works for root objects")) << run.summary;
}

}  // namespace
