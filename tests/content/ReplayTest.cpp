// Recording and replay: a run is its seed, its frame deltas and its input, so
// a recording played back gives the same timeline and the same state hashes.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "content/Demo.h"
#include "content/StateHash.h"

namespace {

// Records short scripted runs to files in the test's temporary folder, plays them back and
// compares the results. Timelines are compared by text and frame, and state hashes as a whole.
// Broken and missing recordings are also fed in, to check the reported error. Each recording run
// has to finish before its replay, because the file is the only link between them.
std::string Temp(const std::string& name) { return testing::TempDir() + "replay_" + name; }

// A file that can't be opened gives an empty list, which the caller's size check then catches.
std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A length mismatch returns from this helper alone, leaving the entries and hashes uncompared
// while the calling test continues.
void ExpectSameRun(const content::DemoResult& a, const content::DemoResult& b) {
    ASSERT_EQ(a.timeline.size(), b.timeline.size());
    for (std::size_t i = 0; i < a.timeline.size(); ++i) {
        EXPECT_EQ(a.timeline[i].what, b.timeline[i].what) << "entry " << i;
        EXPECT_EQ(a.timeline[i].frame, b.timeline[i].frame) << "entry " << i;
    }
    EXPECT_EQ(a.hashes, b.hashes);
}

TEST(ReplayTest, ARecordedRunReplaysToTheSameTimelineAndHashesAtAnyFrameRate) {
    for (float delta : {0.02f, 1.0f / 60.0f, 0.05f}) {
        SCOPED_TRACE(delta);
        content::DemoOptions record;
        record.scripted = true;
        record.delta = delta;
        // Fixes the game time rather than the frame count: 700 frames at 0.02, 280 at 0.05.
        record.frames = static_cast<int>(14.0f / delta);  // the canvas, the title and into the first level
        record.recordPath = Temp("run.jsonl");
        const content::DemoResult live = content::RunDemo(record, nullptr);
        ASSERT_TRUE(live.error.empty()) << live.error;
        ASSERT_TRUE(live.Has("scene loaded: Level1"));

        content::DemoOptions replay;
        // Neither the delta, the frame count nor the scripted player is set here, so a matching
        // run must get its timing and input from the recording.
        replay.replayPath = record.recordPath;
        replay.hashesPath = Temp("hashes.txt");
        const content::DemoResult again = content::RunDemo(replay, nullptr);
        ASSERT_TRUE(again.error.empty()) << again.error;
        ExpectSameRun(live, again);

        // One "frame hash" line a frame, so two runs compare with cmp.
        const auto lines = Lines(replay.hashesPath);
        ASSERT_EQ(lines.size(), again.hashes.size());
        EXPECT_EQ(lines[0], "0 " + content::HashText(again.hashes[0]));
        // Frames are numbered from 0, so a file of 700 lines ends with frame 699.
        EXPECT_EQ(lines.back(), std::to_string(lines.size() - 1) + " " + content::HashText(again.hashes.back()));
        // The hash follows the game: the scenes change, the player walks.
        EXPECT_GT(std::set<std::uint64_t>(again.hashes.begin(), again.hashes.end()).size(), 20u);
    }
}

TEST(ReplayTest, TheSeedIsTheRecordingsUnlessOneIsGiven) {
    content::DemoOptions record;
    record.scripted = true;
    record.seed = 99;
    record.frames = 150;
    record.recordPath = Temp("seeded.jsonl");
    const content::DemoResult live = content::RunDemo(record, nullptr);
    std::ifstream in(record.recordPath);
    std::string header;
    std::getline(in, header);
    EXPECT_NE(header.find("\"seed\":99"), std::string::npos) << header;

    content::DemoOptions replay;
    replay.replayPath = record.recordPath;
    // The replay options leave the seed alone, so the recorded 99 has to come from the file.
    ExpectSameRun(live, content::RunDemo(replay, nullptr));
}

TEST(ReplayTest, AnUnreadableRecordingIsAnErrorBeforeTheGameStarts) {
    const std::string path = Temp("broken.jsonl");
    std::ofstream(path) << "{\"format\":\"crawlspace-input\",\"version\":1,\"seed\":1,\"screen\":[800,600]}\n"
                        << "{\"dt\":0.02,\"in\":[[\"down\",0,10]]}\n";
    content::DemoOptions replay;
    replay.replayPath = path;
    const content::DemoResult run = content::RunDemo(replay, nullptr);
    EXPECT_EQ(run.error, path + ":2: event \"down\" takes 3 values, not 2");
    EXPECT_EQ(run.frames, 0);
    EXPECT_TRUE(run.timeline.empty());

    replay.replayPath = Temp("missing.jsonl");
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves any further text open.
    EXPECT_EQ(content::RunDemo(replay, nullptr).error.rfind(replay.replayPath + ": cannot be opened", 0), 0u);
}

}  // namespace
