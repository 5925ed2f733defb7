// The whole game end to end on its built-in track, and each level on its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "content/Demo.h"
#include "content/Scenes.h"
#include "content/StateHash.h"
#include "engine/core/Profile.h"

namespace {

std::string Lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& e : lines) out += "\n  " + e;
    return out;
}

/// Expects each milestone after the previous one.
void ExpectInOrder(const content::DemoResult& run, std::initializer_list<const char*> milestones) {
    int last = -1;
    for (const char* m : milestones) {
        const int at = run.IndexOf(m, last + 1);
        EXPECT_GE(at, 0) << "milestone '" << m << "' missing after entry " << last;
        if (at >= 0) last = at;
    }
}

TEST(PlaythroughTest, TheWholeGameFromTheFrameworkCanvasToTheEndScreen) {
    content::DemoResult run = content::RunDemo({}, nullptr);
    ASSERT_TRUE(run.reachedGoal) << run.summary;
    EXPECT_EQ(run.errors, 0) << run.summary << Lines(run.errorLines);
    EXPECT_TRUE(run.warningLines.empty()) << "a normal run warns of nothing:" << Lines(run.warningLines);
    EXPECT_EQ(run.deaths, 1);
    EXPECT_EQ(run.relives, 1);
    EXPECT_EQ(run.levelsReached, (std::vector<std::string>{"Level1", "Level2", "Level3", "Level4"}));
    ExpectInOrder(run,
                  {
                      // Start-up: the framework's canvas, its start button, the title behind the loading time.
                      "scene loaded: Framework",
                      "framework canvas: home panel",
                      "input: tap StartButton",
                      "framework canvas: loading the game",
                      "scene loaded: Title",
                      "host call: ShowOPPO",
                      "host call: ShowVIVO",
                      "framework canvas: info panel \"进入游戏\"",
                      "framework canvas: closed",
                      // The title's play button: the start placement, the fade, the first level.
                      "input: tap PlayButton",
                      "host call: ShowAD_Start",
                      "fader: fading out",
                      "scene loaded: Level1 (additive)",
                      "scene unloaded: Title",
                      // Level 1: the flashlight inspected and taken, the door used, the slide, the crawl with pulls.
                      "host call: ShowAD_ItemInfo",
                      "item display: inspecting Flashlight",
                      "input: tap Exit",
                      "flashlight: switched on",
                      "prompt: \"Open the cellar door\"",
                      "input: tap Button_E",
                      "door CellarDoor: open",
                      "player: sliding",
                      "player: crawling",
                      "player pull: pulling",
                      "player: walking",
                      "input: tap Button_F",
                      "flashlight: switched off",
                      "flashlight power: cut",
                      "scene loaded: Level2 (additive)",
                      "scene unloaded: Level1",
                      "flashlight power: on",
                      // The pause menu with a setting changed.
                      "input: tap Button_Pause",
                      "host call: ShowAD_Pause",
                      "pause menu: open",
                      "input: tap Settings",
                      "pause menu: settings panel",
                      "setting look sensitivity: 0.8",
                      "input: tap Resume",
                      "host call: ShowAD_Continue",
                      "pause menu: closed",
                      // The road of a death: the stalker wakes, hunts and kills; the death screen; the relive.
                      "door WardDoor: open",
                      "stalker: patrolling",
                      "stalker: attacking",
                      "player camera: taken by a look-at target",
                      "music: death_music",
                      "scene loaded: DeathScreen",
                      "host call: ShowAD_Lose",
                      "input: tap Relive",
                      "relive: Level2 again",
                      "player camera: free look",
                      "stalker: patrolling",
                      "door ExitDoor: open",
                      "scene loaded: Level3",
                      // Level 3: the crawler behind, the counting room.
                      "crawler: chasing",
                      "level counter: 1",
                      "fun meter: level",
                      "scene loaded: Level4",
                      // Level 4: the day breaks, the end.
                      "day and night: sun toward 1.20",
                      "scene loaded: EndScreen",
                      "end screen: the run is over",
                      "host call: ShowAD_Win",
                  });
}

TEST(PlaythroughTest, TheBuiltInTrackIsTheScriptedPlayersRunFrameForFrame) {
    // When this fails after a change to the scenes or the track, record the track again:
    //   build/crawlspace --scripted --record content/tracks/Playthrough.jsonl
    content::DemoOptions scripted;
    scripted.scripted = true;
    content::DemoResult a = content::RunDemo(scripted, nullptr);
    content::DemoResult b = content::RunDemo({}, nullptr);
    ASSERT_EQ(a.timeline.size(), b.timeline.size());
    for (std::size_t i = 0; i < a.timeline.size(); ++i) {
        EXPECT_EQ(a.timeline[i].what, b.timeline[i].what) << "entry " << i;
        EXPECT_EQ(a.timeline[i].frame, b.timeline[i].frame) << "entry " << i;
    }
    EXPECT_EQ(a.summary, b.summary);
    EXPECT_EQ(a.hashes, b.hashes);
}

TEST(PlaythroughTest, TheTrackPlaysTheGameFrameForFrameAsTheLevelsWereMadeFor) {
    // The game's state hashed after every frame of the recorded track, as the levels were when they
    // moved from C++ builders into their files: editing a level so that it plays differently changes
    // them. After such a change, on purpose, write them again:
    //   build/crawlspace --hashes content/tracks/Playthrough.hashes
    std::ifstream in(std::filesystem::path(CRAWLSPACE_CONTENT_DIR) / "tracks" / "Playthrough.hashes");
    ASSERT_TRUE(in);
    std::vector<std::string> expected;
    for (std::string line; std::getline(in, line);) expected.push_back(line);
    content::DemoResult run = content::RunDemo({}, nullptr);
    EXPECT_EQ(run.summary,
              "summary: reached EndScreen in 5323 frames (100.12 s); levels reached: Level1, Level2, Level3, "
              "Level4; "
              "1 death, 1 relive; 7 fades, 30 host calls, 0 errors")
        << Lines(run.errorLines);
    ASSERT_EQ(run.hashes.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const std::string line = std::to_string(i) + " " + content::HashText(run.hashes[i]);
        ASSERT_EQ(line, expected[i]) << "the run leaves the recorded frames here";
    }
}

class LevelTest : public testing::TestWithParam<const char*> {};

TEST_P(LevelTest, StartsThereAndReachesItsExit) {
    content::DemoOptions options;
    options.startScene = GetParam();
    content::DemoResult run = content::RunDemo(options, nullptr);
    EXPECT_TRUE(run.reachedGoal) << run.summary;
    EXPECT_EQ(run.errors, 0) << run.summary << Lines(run.errorLines);
    EXPECT_TRUE(run.warningLines.empty()) << Lines(run.warningLines);
    ASSERT_FALSE(run.levelsReached.empty());
    EXPECT_EQ(run.levelsReached.front(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelTest, testing::ValuesIn(content::kLevels),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

TEST(PlaythroughTest, ASettingChangedInOneRunHoldsAtTheNextStart) {
    const auto path =
        std::filesystem::temp_directory_path() / ("crawlspace-settings-test-" + std::to_string(::getpid()) + ".json");
    std::filesystem::remove(path);
    content::DemoOptions options;
    options.startScene = content::kLevels[1];  // its track changes the look sensitivity in the pause menu
    options.settingsPath = path.string();
    content::DemoResult first = content::RunDemo(options, nullptr);
    ASSERT_TRUE(first.Has("setting look sensitivity: 0.50"));
    ASSERT_TRUE(first.Has("setting look sensitivity: 0.8"));
    options.startScene = content::kLevels[2];
    content::DemoResult next = content::RunDemo(options, nullptr);
    const int at = next.IndexOf("setting look sensitivity:");
    ASSERT_GE(at, 0);
    EXPECT_EQ(next.timeline[static_cast<std::size_t>(at)].what.substr(0, 29), "setting look sensitivity: 0.8");
    std::filesystem::remove(path);
}

#if CRAWLSPACE_JAVA_HOST
TEST(PlaythroughTest, TheWholeGameOnTheJavaHost) {
    content::DemoOptions options;
    options.host = "java";
    content::DemoResult run = content::RunDemo(options, nullptr);
    ASSERT_TRUE(run.reachedGoal) << run.summary;
    EXPECT_EQ(run.errors, 0) << run.summary << Lines(run.errorLines);
    EXPECT_TRUE(run.Has("host: java (the reference host in a Java VM)"));
    ExpectInOrder(run, {"host call: ShowOPPO", "host call: ShowAD_Start", "host call: ShowAD_Lose"});
    EXPECT_FALSE(run.Has("(refused)")) << "the reference host serves every call the game makes";
}
#endif

}  // namespace

TEST(PlaythroughTest, TheProfileOfARunListsEveryPhaseAndItsSharesMakeTheFrame) {
    content::DemoOptions options;
    options.frames = 200;
    options.profile = true;
    content::DemoResult run = content::RunDemo(options, nullptr);
    ASSERT_FALSE(run.profile.empty());
    EXPECT_NE(run.profile.find("profile: 200 frames"), std::string::npos) << run.profile;
    double shares = 0;
    for (int p = 0; p < engine::kProfilePhaseCount; ++p) {
        const std::string name(engine::ProfilePhaseName(static_cast<engine::ProfilePhase>(p)));
        const std::size_t at = run.profile.find("\n  " + name + " ");
        ASSERT_NE(at, std::string::npos) << name << " missing from\n" << run.profile;
        shares += std::stod(run.profile.substr(at + 3 + name.size()));
    }
    // The table rounds each share to a tenth of a percent.
    EXPECT_NEAR(shares, 100.0, 0.05 * engine::kProfilePhaseCount) << run.profile;
    const std::size_t frame = run.profile.find("\n  frame ");
    ASSERT_NE(frame, std::string::npos) << run.profile;
    EXPECT_DOUBLE_EQ(std::stod(run.profile.substr(frame + 8)), 100.0) << run.profile;
}
