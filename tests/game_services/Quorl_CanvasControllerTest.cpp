/*
 * Drives the canvas that leads from the home panel over a loading panel to the pause panel.
 * Pressing start begins an asynchronous scene load, and a coroutine-like wait over frames shows
 * its progress, fills up a minimum loading time with game time stopped, then opens the pause panel
 * and asks the host for two ads. Whatever way the load ends, the time scale has to be 1 again.
 * Only one canvas lives at a time, and it listens to static events that other code raises to show
 * or close panels.
 */
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "game/services/Quorl_CanvasController.h"

#include "FrameworkFixture.h"

using namespace engine;
using framework_test::Args;
using game::Quorl_CanvasController;

namespace {

class CanvasControllerTest : public framework_test::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        SceneManager::AddToBuild("Framework", [](Scene) {});
        // withGame is read here, so a fixture that wants a build without the game's scene has to
        // clear it before SetUp runs.
        if (withGame) SceneManager::AddToBuild("Title", [](Scene) { SceneObject::Create("TitleRoot"); });
    }

    bool withGame = true;  ///< Whether the build holds the game's first scene.

    /// A framework canvas with its three panels, as a scene would hold it.
    Quorl_CanvasController& MakeCanvas(const std::string& name = "Quorl_Canvas") {
        // The panels and controls are all assigned before the first tick, in which the controller
        // starts and reports a missing StartButton.
        BuildScope scope;
        SceneObject& root = CreateUIObject(name);
        root.AddComponent<Canvas>();
        auto* c = root.AddComponent<Quorl_CanvasController>();
        c->HomePanel = &CreateUIObject("HomePanel", &root.transform());
        c->LoadingPanel = &CreateUIObject("LoadingPanel", &root.transform());
        c->PausePanel = &CreateUIObject("PausePanel", &root.transform());
        c->StartButton = &MakeButton("StartButton", &c->HomePanel->transform(), "开始游戏");
        c->LoadingSlider = CreateUIObject("Slider", &c->LoadingPanel->transform()).AddComponent<Slider>();
        c->_infoText = CreateUIObject("Info", &c->PausePanel->transform()).AddComponent<Text>();
        return *c;
    }

    // Reads the panel's own flag, so the answer does not depend on whether a parent is active.
    static bool Shown(const Ref<SceneObject>& panel) { return panel->activeSelf(); }
};

TEST_F(CanvasControllerTest, StartsOnTheHomePanelAndSurvivesSceneLoads) {
    auto& canvas = MakeCanvas();
    Tick();
    EXPECT_EQ(Quorl_CanvasController::instance(), &canvas);
    EXPECT_EQ(canvas.gameObject().sceneName(), SceneManager::persistentScene().name());
    EXPECT_TRUE(Shown(canvas.HomePanel));
    EXPECT_FALSE(Shown(canvas.LoadingPanel));
    EXPECT_FALSE(Shown(canvas.PausePanel));
    EXPECT_FALSE(canvas.LoadingSlider->interactable());
    EXPECT_EQ(Errors(), 0);
}

TEST_F(CanvasControllerTest, AFastLoadKeepsTheLoadingPanelUpForTheMinimumTimeWithTimeStopped) {
    auto& canvas = MakeCanvas();
    Tick();
    // The button goes the same way as a direct StartGame() call, and the panels change at once,
    // without a tick.
    canvas.StartButton->Press();
    EXPECT_FALSE(Shown(canvas.HomePanel));
    EXPECT_TRUE(Shown(canvas.LoadingPanel));
    ASSERT_TRUE(canvas.async);

    ASSERT_TRUE(TickUntil([&] { return canvas.async->isDone(); }, 10));
    // The load is done, but the controller sees that only when it next runs, so one more frame is
    // needed before its state is checked.
    Tick();
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Title");
    EXPECT_EQ(Time::timeScale(), 0.0f);  // the rest of the minimum time stands still
    EXPECT_TRUE(Shown(canvas.LoadingPanel));
    EXPECT_TRUE(host->calls().empty());

    // Game time stands still at scale 0, so the wait can be measured only on the unscaled clock.
    // The tolerance covers the frames on either side.
    const float start = Time::unscaledTime();
    ASSERT_TRUE(TickUntil([&] { return Shown(canvas.PausePanel); }, 200));
    EXPECT_NEAR(Time::unscaledTime() - start, canvas.MINI_LOADING_TIME, 0.1f);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(Shown(canvas.LoadingPanel));
    EXPECT_FALSE(Shown(canvas.HomePanel));
    EXPECT_EQ(canvas._infoText->text(), "进入游戏");
    // The ad requests belong to opening the pause panel: the host had received no call during the
    // wait above.
    EXPECT_EQ(host->methods(), (Args{"ShowOPPO", "ShowVIVO"}));
    EXPECT_EQ(Errors(), 0);
}

TEST_F(CanvasControllerTest, ASlowLoadShowsItsProgressAndNeverStopsTime) {
    auto& canvas = MakeCanvas();
    // The load takes 50 x 0.02 = 1 second, longer than this minimum of 0.5, so no time is left to
    // fill and the scale must stay at 1 throughout.
    canvas.MINI_LOADING_TIME = 0.5f;
    Tick();
    SceneManager::loadFrames(50);  // a second at 0.02 s a frame
    canvas.StartButton->Press();
    std::vector<float> shown;
    while (!canvas.async->isDone()) {
        Tick();
        shown.push_back(canvas.progressValue);
        EXPECT_EQ(Time::timeScale(), 1.0f);
        EXPECT_EQ(canvas.LoadingSlider->value(), canvas.progressValue);
        // Ends the loop if the load never finishes.
        ASSERT_LT(shown.size(), 100u);
    }
    // Equal neighbours pass, so progress may stand still for a frame but may not go back.
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_GT(shown.size(), 40u);  // one value a frame while loading
    // A value this high halfway through shows that the bar climbs during the load and does not
    // jump at its end.
    EXPECT_GT(shown[shown.size() / 2], 0.3f);
    EXPECT_LT(shown.back(), 0.9f);  // the last frames before done (the engine stays under 0.9 until then)
    Tick();
    EXPECT_TRUE(Shown(canvas.PausePanel));
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(CanvasControllerTest, PressingStartTwiceLoadsOnce) {
    auto& canvas = MakeCanvas();
    Tick();
    canvas.StartGame();
    auto first = canvas.async;
    canvas.StartGame();
    EXPECT_EQ(canvas.async, first);
    // Three seconds outlast the load and the minimum time. A second load running beside the first
    // would have asked for the ads again.
    Seconds(3);
    EXPECT_EQ(host->methods(), (Args{"ShowOPPO", "ShowVIVO"}));
}

TEST_F(CanvasControllerTest, ASecondCanvasRemovesItselfAndLeavesTheFirstsPanelsAlone) {
    auto& first = MakeCanvas();
    Tick();
    // Puts the first canvas in a state that no start produces, with the home and pause panels both
    // shown. If the copy closed panels through the shared event before removing itself, these
    // would change.
    first.ShowPauseInfo("hello");
    auto& second = MakeCanvas("Copy");
    Ref<SceneObject> copy(second.gameObject());
    Ticks(2);
    EXPECT_FALSE(copy);
    EXPECT_EQ(Quorl_CanvasController::instance(), &first);
    EXPECT_TRUE(Shown(first.PausePanel));
    EXPECT_TRUE(Shown(first.HomePanel));

    Quorl_CanvasController::ShowPausePanel().Invoke("again");  // only the first listens
    EXPECT_EQ(first._infoText->text(), "again");
    EXPECT_EQ(Errors(), 0);
}

TEST_F(CanvasControllerTest, ClosingAllPanelsReachesTheCanvasThroughTheEvent) {
    auto& canvas = MakeCanvas();
    Tick();
    Quorl_CanvasController::ShowPausePanel().Invoke("x");
    ASSERT_TRUE(Shown(canvas.PausePanel));
    Quorl_CanvasController::ALL_Quorl_Panel_Close().Invoke();
    EXPECT_FALSE(Shown(canvas.PausePanel));
    EXPECT_FALSE(Shown(canvas.HomePanel));
}

TEST_F(CanvasControllerTest, OffThePhoneThePauseInfoLogsTheAdManagersLines) {
    Host::Use(std::make_shared<DesktopHost>());
    auto& canvas = MakeCanvas();
    Tick();
    canvas.ShowPauseInfo("进入游戏");
    EXPECT_EQ(Infos(), (Args{"接口：ShowOPPO()没有实现", "接口：ShowVIVO()没有实现"}));
    EXPECT_TRUE(Shown(canvas.PausePanel));
}

class CanvasWithoutGameTest : public CanvasControllerTest {
protected:
    // The test framework constructs the fixture before it calls SetUp, so the flag is already
    // cleared when the scenes are added. Setting it in a test body would be too late.
    CanvasWithoutGameTest() { withGame = false; }
};

TEST_F(CanvasWithoutGameTest, TheLoadIsALoggedErrorAndTimeRuns) {
    auto& canvas = MakeCanvas();
    Tick();
    canvas.StartGame();
    Seconds(3);
    EXPECT_TRUE(log().Contains("cannot be loaded", LogType::Error));
    // With no load to wait for, the controller must not leave time stopped, since nothing later
    // would start it again.
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(Shown(canvas.PausePanel));
}

TEST_F(CanvasControllerTest, MissingPiecesAreLoggedErrorsNamingTheCanvas) {
    Quorl_CanvasController* canvas = nullptr;
    {
        BuildScope scope;
        canvas = Make("Bare").AddComponent<Quorl_CanvasController>();
    }
    Tick();
    // Each missing reference gets its own error, so one empty field neither ends the work early
    // nor hides the others.
    canvas->ShowPauseInfo("x");
    EXPECT_TRUE(log().Contains("'Bare': StartButton is not set", LogType::Error));
    EXPECT_TRUE(log().Contains("'Bare': _infoText is not set", LogType::Error));
    EXPECT_TRUE(log().Contains("'Bare': PausePanel is not set", LogType::Error));
}

TEST_F(CanvasControllerTest, PreparationNamesTheCanvasAndDrawsItOverEverything) {
    auto& obj = Make("Canvas");
    auto* c = obj.AddComponent<Quorl_CanvasController>();
    c->Reset();
    EXPECT_EQ(obj.name(), "Quorl_Canvas");
    ASSERT_NE(obj.GetComponent<Canvas>(), nullptr);
    EXPECT_EQ(obj.GetComponent<Canvas>()->sortingOrder(), 32767);
}

}  // namespace
