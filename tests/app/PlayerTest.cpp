// The desktop player in a real window, on an X server of the test's own
// (Xvfb), drawing through Mesa and sounding through SDL's disk driver.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>

#include "content/Demo.h"
#include "content/Scenes.h"
#include "engine/core/Find.h"
#include "engine/core/Platform.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/effects/FlashLight.h"
#include "game/flow/LevelManager.h"
#include "game/flow/PauseMenuBehavior.h"
#include "game/interaction/ItemUI.h"
#include "game/player/PlayerMovement.h"

#include "VirtualDisplay.h"
#include "app/Player.h"
#include "app/SdlAudioBackend.h"
#include "app/SdlWindowContext.h"

namespace {

using testing_support::VirtualDisplay;

// The tests share one virtual display, started before the first and stopped after the last, while
// each opens its own player. The helpers put input into SDL's event queue, where a user's input
// would arrive, and the tests step the frames by hand, so a pushed event has no effect until a
// later frame runs.
class PlayerTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        display_ = new VirtualDisplay(1280, 720);
        // The disk driver plays in real time into a file, so the test can hear what came out.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        // SDL reads these variables when it starts audio and opens the device, so they are set
        // before any player exists.
        setenv("SDL_DISKAUDIOFILE", SoundFile().c_str(), 1);
    }
    static void TearDownTestSuite() {
        delete display_;
        display_ = nullptr;
    }
    static std::string SoundFile() { return testing::TempDir() + "player_sound.raw"; }

    // A fatal failure in SetUp skips the test body, so a display that did not start is reported as
    // such and not as a window error.
    void SetUp() override { ASSERT_TRUE(display_->ok()) << display_->error(); }

    std::unique_ptr<app::Player> Open(app::PlayOptions options) {
        options.timeline = false;
        std::string error;
        bool noDisplay = false;
        auto player = app::Player::Open(options, nullptr, error, noDisplay);
        EXPECT_TRUE(player) << error;
        return player;
    }

    /// Runs frames until the predicate holds; false after maxFrames.
    static bool RunUntil(app::Player& p, const std::function<bool()>& done, int maxFrames = 1500) {
        // The predicate is tested before each frame and once more after the last, so a state
        // reached by the final frame still counts. With a predicate that never holds this is a
        // plain wait of maxFrames frames, unless the player ends first.
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            if (!p.Frame()) return false;
        }
        return done();
    }

    // SDL_PushEvent returns 0 for an event that a filter dropped and a negative value on an error,
    // so only 1 passes.
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    static void Key(SDL_Keycode key, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        Push(e);
    }
    /// A left click on the middle of an on-screen object, in the window's coordinates.
    static void Click(const std::string& objectName) {
        engine::SceneObject* o = engine::FindSceneObject(objectName);
        ASSERT_TRUE(o) << objectName;
        const engine::Rect r = engine::RectTransform::Of(*o).screenRect();
        const int x = static_cast<int>(r.x + r.width / 2);
        // The rectangle counts y from the bottom of the screen, mouse events from the top. In a
        // window 360 high, a rectangle at y 300 with height 40 has its middle at 320, so the click
        // goes to y 40.
        const int y = engine::Screen::height() - static_cast<int>(r.y + r.height / 2);
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = x;
            e.button.y = y;
            Push(e);
        }
    }

    inline static VirtualDisplay* display_ = nullptr;
};

TEST_F(PlayerTest, KeysWalkThePlayerAndSwitchTheFlashlightInAWindowThatShowsTheGame) {
    app::PlayOptions options;
    options.width = 640;
    options.height = 360;
    options.recordPath = testing::TempDir() + "player_live.jsonl";
    options.startScene = content::kLevels[0];
    auto player = Open(options);
    ASSERT_TRUE(player);
    EXPECT_EQ(engine::Screen::width(), 640) << "the window is the screen the interface lays out for";
    EXPECT_EQ(engine::Screen::height(), 360);

    game::PlayerMovement* walker = nullptr;
    // Loading can span frames, so the walker is looked up afresh on each try. Waiting for both the
    // manager and the scene keeps the lookups below from running on a half-loaded level.
    ASSERT_TRUE(RunUntil(*player, [&] {
        auto* manager = game::LevelManager::Instance();
        walker = engine::FindObjectOfType<game::PlayerMovement>();
        return walker && manager && manager->fullyLoaded() &&
               engine::SceneManager::GetSceneByName(content::kLevels[0]).isLoaded();
    }));

    // Taken before W goes down, so the later comparison shows that the player moved more than one
    // unit forward.
    const float z0 = walker->transform().position().z;
    auto* items = engine::FindObjectOfType<game::ItemUI>();
    ASSERT_TRUE(items);
    Key(SDLK_w, true);
    ASSERT_TRUE(RunUntil(
        *player, [&] { return items->activeItem.Get() != nullptr; }, 600))
        << "W pushes the stick: the player walks forward into the flashlight on its pedestal";
    EXPECT_GT(walker->transform().position().z, z0 + 1.0f);
    Key(SDLK_w, false);

    // The item display's close button, clicked with the mouse, hands over the flashlight, switched on.
    auto* light = engine::FindObjectOfType<game::FlashLight>(true);
    ASSERT_TRUE(light);
    ASSERT_TRUE(RunUntil(
        *player, [] { return engine::FindSceneObject("Exit") != nullptr; }, 300));
    // The result is ignored because the predicate never holds; this only spends 150 frames.
    RunUntil(
        *player, [] { return false; }, 150);  // the description types out first
    Click("Exit");
    ASSERT_TRUE(RunUntil(
        *player, [&] { return light->Activated && light->toggle(); }, 30));
    // Both halves of the press are queued before the next frame, so a tap shorter than a frame
    // must still count.
    Key(SDLK_f, true);
    Key(SDLK_f, false);
    ASSERT_TRUE(RunUntil(
        *player, [&] { return !light->toggle(); }, 5))
        << "F switches the flashlight";

    // Esc opens the pause menu (a tap on its button) and closes it again (a tap on its resume button).
    auto* menu = engine::FindObjectOfType<game::PauseMenuBehavior>();
    ASSERT_TRUE(menu);
    Key(SDLK_ESCAPE, true);
    Key(SDLK_ESCAPE, false);
    ASSERT_TRUE(RunUntil(
        *player, [&] { return menu->IsPaused(); }, 5))
        << "Esc pauses";
    EXPECT_EQ(engine::Time::timeScale(), 0);
    // Frames go on while the time scale is 0, so a wait counted in frames works during the pause.
    RunUntil(
        *player, [] { return false; }, 3);
    Key(SDLK_ESCAPE, true);
    Key(SDLK_ESCAPE, false);
    ASSERT_TRUE(RunUntil(
        *player, [&] { return !menu->IsPaused(); }, 5))
        << "Esc in the menu resumes";

    // What the window shows: its back buffer, read back before the swap.
    player->context().CaptureNextFrame();
    // The capture was only requested above; this frame fills it.
    player->Frame();
    const engine::RenderTarget* shot = player->context().captured();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width(), 640);
    std::set<std::uint32_t> colours;
    // Packs red, green and blue into one number and leaves alpha out, so pixels that differ in
    // alpha alone count as one colour.
    for (const engine::Color32& c : shot->pixels()) colours.insert(c.r | c.g << 8 | c.b << 16);
    EXPECT_GT(colours.size(), 3u) << "the picture is not one flat colour";
    EXPECT_TRUE(shot->SavePng("player_window.png"));

    ASSERT_TRUE(player->audio()) << "SDL's disk audio driver opens";
    const content::DemoResult run = player->Close();
    EXPECT_EQ(run.errors, 0) << run.summary;

    player.reset();  // closes the device, which finishes the file
    std::ifstream sound(SoundFile(), std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(sound)), std::istreambuf_iterator<char>());
    // The disk driver writes bare samples without a header, so the bytes are read as floats from
    // the start; the division below drops an incomplete sample at the end.
    const auto* samples = reinterpret_cast<const float*>(bytes.data());
    float peak = 0;
    for (std::size_t i = 0; i < bytes.size() / sizeof(float); ++i) peak = std::max(peak, std::abs(samples[i]));
    // One second is 44100 frames of two 4-byte samples, 352800 bytes.
    EXPECT_GT(bytes.size(), 44100u * 8) << "a second of float stereo at least";
    EXPECT_GT(peak, 0.001f) << "the lamp's hum in the first level came out of the device";

    // What the keys did, recorded at the window's own frame rate, plays back headless to the same game.
    content::DemoOptions replay;
    // Only the path is set, as the recording's header carries the seed and the screen size.
    replay.replayPath = options.recordPath;
    const content::DemoResult headless = content::RunDemo(replay, nullptr);
    ASSERT_TRUE(headless.error.empty()) << headless.error;
    EXPECT_EQ(headless.hashes, run.hashes);
}

TEST_F(PlayerTest, ACorruptReplayOpensNoGame) {
    const std::string path = testing::TempDir() + "player_cut.jsonl";
    std::ofstream(path) << "{\"format\":\"crawlspace-input\",\"version\":1,\"seed\":1,\"screen\":[9,9]}\n{\"dt\":0.02}";
    app::PlayOptions options;
    options.replayPath = path;
    std::string error;
    // Starts as true so that the check below proves Open clears it: a bad file must not pass for a
    // missing display.
    bool noDisplay = true;
    EXPECT_FALSE(app::Player::Open(options, nullptr, error, noDisplay));
    EXPECT_FALSE(noDisplay);
    EXPECT_EQ(error, path + ":2: cut off (no newline at its end): the file is truncated");
}

TEST_F(PlayerTest, AReplayInTheWindowReachesTheSameHashesAsHeadless) {
    content::DemoOptions record;
    record.scripted = true;
    record.frames = 160;
    record.recordPath = testing::TempDir() + "player_replay.jsonl";
    const content::DemoResult headless = content::RunDemo(record, nullptr);
    ASSERT_TRUE(headless.error.empty()) << headless.error;

    app::PlayOptions options;
    options.width = 480;  // another window size: a replay keeps the recording's screen
    options.height = 270;
    options.replayPath = record.recordPath;
    auto player = Open(options);
    ASSERT_TRUE(player);
    // Frame returns false once the replay is over, which ends the loop.
    while (player->Frame()) {}
    const content::DemoResult windowed = player->Close();
    EXPECT_EQ(windowed.hashes, headless.hashes);
    // Fatal on a mismatch, because the loop below indexes both lists with the same i.
    ASSERT_EQ(windowed.timeline.size(), headless.timeline.size());
    for (std::size_t i = 0; i < windowed.timeline.size(); ++i)
        EXPECT_EQ(windowed.timeline[i].what, headless.timeline[i].what);
}

/// Runs the real executable with a shell command line; returns its exit code, stdout and stderr.
struct Ran {
    int code = -1;
    std::string out, err;
};
Ran RunRunner(const std::string& arguments, const std::string& environment = "") {
    // Tests run as parallel processes: each keeps its outputs under its own name.
    const std::string dir = testing::TempDir() + testing::UnitTest::GetInstance()->current_test_info()->name() + ".";
    // The environment text comes before the executable, so it can hold assignments or a wrapper
    // such as env -u. The runner and output paths are quoted against blanks, but the arguments go
    // to the shell as they are, so callers quote their own paths.
    const std::string command =
        environment + " '" CRAWLSPACE_RUNNER "' " + arguments + " >'" + dir + "run.out' 2>'" + dir + "run.err'";
    Ran r;
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not an exit code. Exit codes run from 0 to 255, so -1
    // marks a shell that did not exit normally.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    auto slurp = [](const std::string& path) {
        std::ifstream in(path);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    r.out = slurp(dir + "run.out");
    r.err = slurp(dir + "run.err");
    return r;
}

TEST(PlayerCommandTest, WithoutADisplayItSaysSoInOneLineAndNamesTheHeadlessRunner) {
    const Ran r = RunRunner("play --frames 10", "env -u DISPLAY -u WAYLAND_DISPLAY");
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err,
              "crawlspace play: no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set); the "
              "headless runner plays without one: crawlspace --help\n");
    EXPECT_EQ(r.out, "");
}

TEST(PlayerCommandTest, HelpNamesTheMapping) {
    const Ran r = RunRunner("play --help");
    EXPECT_EQ(r.code, 0);
    // The blank after F and E matters: the bare letters would also match F11 and Esc.
    for (const char* control : {"W A S D", "F ", "E ", "Space", "Esc", "game controller", "F11"})
        EXPECT_NE(r.out.find(control), std::string::npos) << control;
}

TEST(PlayerCommandTest, ACorruptReplayIsOneErrorNamingTheLine) {
    const std::string path = testing::TempDir() + "corrupt.jsonl";
    std::ofstream(path) << "{\"format\":\"crawlspace-input\",\"version\":3,\"seed\":1,\"screen\":[9,9]}\n{\"end\":0}\n";
    const Ran r = RunRunner("--replay '" + path + "'");
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, "crawlspace: " + path + ":1: version 3 is not the one this build reads (1)\n");
    EXPECT_EQ(r.out, "");
}

}  // namespace
