// The pause menu with its panel tree, its state handler and its buttons.

#include <memory>
#include <vector>

#include "engine/core/Platform.h"
#include "game/core/PlayerState.h"
#include "game/flow/PauseMenuBehavior.h"
#include "game/flow/PauseMenuOptionsBehavior.h"
#include "game/flow/PauseStateHandler.h"
#include "game/flow/TabBehavior.h"
#include "game/input/MyJoyStick.h"
#include "game/services/ADSS.h"

#include "MenuFixture.h"

using namespace menu_test;
using game::PauseMenuBehavior;
using game::PauseMenuOptionsBehavior;
using game::PauseStateHandler;
using game::PlayerState;
using game::TabBehavior;

namespace {

/// UI (root)
///   HUD / Button_Pause
///   PauseMenu [PauseMenuBehavior]
///     Background [Image]
///     Options [TabBehavior: Main, SettingsPanel, QuitPanel]
///       Main [TabBehavior, PauseMenuOptionsBehavior]  / Settings, Resume, Quit buttons
///       SettingsPanel [TabBehavior: Sensitivity] / Sensitivity [TabBehavior]
///       QuitPanel [TabBehavior]
/// StateHandler [PauseStateHandler]
class PauseMenuTest : public MenuTest {
protected:
    // Handed to the handler by Build and kept by the fixture, so it outlives a destroyed scene and
    // can be checked or preset between builds.
    std::shared_ptr<PlayerState> state = std::make_shared<PlayerState>();
    PauseMenuBehavior* menu = nullptr;
    PauseMenuOptionsBehavior* options = nullptr;
    TabBehavior *top = nullptr, *mainTab = nullptr, *settingsTab = nullptr, *subTab = nullptr, *quitTab = nullptr;
    engine::Button *pauseButton = nullptr, *settingsButton = nullptr, *resumeButton = nullptr, *quitButton = nullptr;
    engine::Image* background = nullptr;
    std::vector<bool> toggles;

    engine::Button* MakeButton(const std::string& name, engine::SceneObject& parent) {
        auto& obj = MakeImage(name, parent.transform(), {50, 50}, {80, 40});
        return obj.AddComponent<engine::Button>();
    }
    TabBehavior* MakeTab(const std::string& name, engine::SceneObject& parent) {
        return MakeRect(name, parent.transform(), {100, 100}, {200, 200}).AddComponent<TabBehavior>();
    }

    /// The whole menu; withPauseButton false leaves "Button_Pause" out; handlerFirst makes
    /// the state handler before the menu, so it starts first.
    void Build(bool withPauseButton = true, bool handlerFirst = false) {
        // Holds for the whole function so that the references set below are in place before the
        // components wake and start.
        engine::BuildScope scope;
        PauseStateHandler* handler = nullptr;
        if (handlerFirst) handler = Make("StateHandler").AddComponent<PauseStateHandler>();
        auto& root = MakeCanvas("UI").gameObject();
        auto& hud = MakeRect("HUD", root.transform(), {960, 540}, {1920, 1080});
        // It sits under HUD, outside the menu's own object; the menu finds it by name under the
        // canvas root, and nothing here wires the two together.
        if (withPauseButton) pauseButton = MakeButton("Button_Pause", hud);
        auto& menuObj = MakeRect("PauseMenu", root.transform(), {960, 540}, {1920, 1080});
        background =
            MakeImage("Background", menuObj.transform(), {960, 540}, {1920, 1080}).GetComponent<engine::Image>();
        top = MakeTab("Options", menuObj);
        mainTab = MakeTab("Main", top->gameObject());
        settingsTab = MakeTab("SettingsPanel", top->gameObject());
        subTab = MakeTab("Sensitivity", settingsTab->gameObject());
        quitTab = MakeTab("QuitPanel", top->gameObject());
        // Each list holds direct children only. Sensitivity is reached through SettingsPanel, so
        // closing Options hides it only if the closing goes down level by level.
        top->childTabs = {mainTab, settingsTab, quitTab};
        settingsTab->childTabs = {subTab};
        settingsButton = MakeButton("Settings", mainTab->gameObject());
        resumeButton = MakeButton("Resume", mainTab->gameObject());
        quitButton = MakeButton("Quit", mainTab->gameObject());

        options = mainTab->gameObject().AddComponent<PauseMenuOptionsBehavior>();
        menu = menuObj.AddComponent<PauseMenuBehavior>();
        menu->background = background;
        menu->optionsTab = top;
        options->menu = menu;
        options->menuTab = mainTab;
        options->settingsTab = settingsTab;
        options->quitTab = quitTab;
        // The Settings button is not handed over, so pressing it reaches no panel in this scene;
        // the test that needs SettingsPanel calls OpenSettings itself.
        options->Resume = resumeButton;
        options->Quit = quitButton;

        if (!handlerFirst) handler = Make("StateHandler").AddComponent<PauseStateHandler>();
        handler->pauseMenu = menu;
        handler->state = state;
        // Added before the first frame, so the toggle made at start-up is recorded too.
        menu->OnToggle.Add([this](bool paused) { toggles.push_back(paused); });
    }

    std::vector<TabBehavior*> Tabs() const { return {top, mainTab, settingsTab, subTab, quitTab}; }
    // Looks at the panel's own flag, not at its parents. A child left on inside a hidden panel
    // would count as shown, so the checks after a close prove that each listed panel was turned
    // off itself.
    static bool Shown(const TabBehavior* t) { return t->gameObject().activeSelf(); }
    // Being in play is one state spread over several places: the menu, the time scale, the static
    // joystick switch, the background and the player's camera state and position lock. They have
    // to change together, and ExpectPaused checks the opposite of each.
    void ExpectPlaying() {
        EXPECT_FALSE(menu->IsPaused());
        EXPECT_EQ(engine::Time::timeScale(), 1);
        EXPECT_TRUE(game::MyJoyStick::isEnable.get());
        EXPECT_FALSE(background->enabled());
        EXPECT_EQ(state->cameraState(), PlayerState::State::World);
        EXPECT_FALSE(state->LockedPosition());
    }
    void ExpectPaused() {
        EXPECT_TRUE(menu->IsPaused());
        EXPECT_EQ(engine::Time::timeScale(), 0);
        EXPECT_FALSE(game::MyJoyStick::isEnable.get());
        EXPECT_TRUE(background->enabled());
        EXPECT_EQ(state->cameraState(), PlayerState::State::UI);
        EXPECT_TRUE(state->LockedPosition());
    }
};

TEST_F(PauseMenuTest, StartsClosedUnfreezingTheGameAndFreeingThePlayer) {
    // Runs both start orders, because the handler must end up in step with the menu whether or not
    // it was there to hear the first toggle.
    for (bool handlerFirst : {true, false}) {
        SCOPED_TRACE(handlerFirst ? "handler starts first" : "menu starts first");
        // The globals and the player state are first set as if paused or locked, so the checks
        // pass only if starting the menu really resets them.
        engine::Time::timeScale(0);
        state->SetState(PlayerState::State::Locked);
        state->LockedPosition(true);
        game::MyJoyStick::isEnable = false;
        host->Clear();
        toggles.clear();
        Build(true, handlerFirst);
        EXPECT_NE(game::ADSS::Instance(), nullptr) << "the ad placement object exists from the menu's creation";
        EXPECT_TRUE(host->calls().empty());
        Tick();
        ExpectPlaying();
        // Starting closed counts as a close: it sends one false and asks for ShowAD_Continue, just
        // as resuming does.
        EXPECT_EQ(host->methods(), std::vector<std::string>{"ShowAD_Continue"});
        EXPECT_EQ(toggles, std::vector<bool>{false});
        for (TabBehavior* t : Tabs()) EXPECT_FALSE(Shown(t)) << t->name();
        EXPECT_EQ(Errors(), 0);
        // The second pass builds objects with the same names, so the first set must be gone at
        // once. The handler is a root object of its own and is not removed with the canvas.
        engine::DestroyImmediate(&menu->transform().root().gameObject());
        engine::DestroyImmediate(engine::FindObjectOfType<PauseStateHandler>()->gameObject());
    }
}

TEST_F(PauseMenuTest, PauseButtonTwiceOpensThenReturnsToPlay) {
    Build();
    Tick();
    // Drops the ShowAD_Continue from start-up; toggles is not cleared, which is why its list below
    // begins with an extra false.
    host->Clear();
    engine::Cursor::visible(false);
    engine::Cursor::lockState(engine::CursorLockMode::Locked);

    pauseButton->Press();
    // No frame runs between the press and this check, so the menu and its handler must both act
    // inside the call.
    ExpectPaused();
    EXPECT_TRUE(engine::Cursor::visible());
    EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::None);
    EXPECT_TRUE(Shown(top));
    for (TabBehavior* t : {mainTab, settingsTab, subTab, quitTab}) EXPECT_FALSE(Shown(t)) << t->name();
    Ticks(3);
    EXPECT_EQ(engine::Time::deltaTime(), 0) << "game time stands still";
    ExpectPaused();

    pauseButton->Press();
    ExpectPlaying();
    EXPECT_TRUE(engine::Cursor::visible()) << "the cursor stays free after closing";
    EXPECT_EQ(host->methods(), (std::vector<std::string>{"ShowAD_Pause", "ShowAD_Continue"}));
    EXPECT_EQ(toggles, (std::vector<bool>{false, true, false}));
}

TEST_F(PauseMenuTest, ClosingClosesTheWholeTreeAndReopeningShowsOnlyTheTopPanel) {
    Build();
    Tick();
    menu->ToggleOpen(true);
    mainTab->Open();
    settingsButton->Press();
    options->OpenSettings();  // bound to the settings button in the editor
    EXPECT_TRUE(Shown(settingsTab));
    EXPECT_FALSE(Shown(mainTab));
    // Opened directly so that panels on both levels are on at the same time, a mix the close must
    // clear completely. Main is the exception, as OpenSettings has already hidden it.
    subTab->Open();
    quitTab->Open();
    for (TabBehavior* t : Tabs()) ASSERT_TRUE(Shown(t) || t == mainTab) << t->name();

    options->ResumePlaying();
    ExpectPlaying();
    for (TabBehavior* t : Tabs()) EXPECT_FALSE(Shown(t)) << t->name();

    menu->ToggleOpen(true);
    EXPECT_TRUE(Shown(top));
    for (TabBehavior* t : {mainTab, settingsTab, subTab, quitTab}) EXPECT_FALSE(Shown(t)) << t->name();
    // The host was not cleared, so the list starts with the ShowAD_Continue from start-up,
    // followed by open, settings, resume and open again.
    EXPECT_EQ(host->methods(), (std::vector<std::string>{"ShowAD_Continue", "ShowAD_Pause", "ShowAD_Settings",
                                                         "ShowAD_Continue", "ShowAD_Pause"}));
}

TEST_F(PauseMenuTest, OptionButtonsResumeAndOpenTheQuitPanelAndExitAsksTheHost) {
    Build();
    Tick();
    pauseButton->Press();
    mainTab->Open();
    quitButton->Press();
    EXPECT_TRUE(Shown(quitTab));
    EXPECT_FALSE(Shown(mainTab));
    EXPECT_TRUE(menu->IsPaused());

    host->Clear();
    quitTab->Exit();
    EXPECT_EQ(host->methods(), std::vector<std::string>{"GameExit"});
    EXPECT_TRUE(menu->IsPaused()) << "leaving the game is the host's business";

    mainTab->Open();
    resumeButton->Press();
    ExpectPlaying();
    // The bool argument has to reach ToggleOpen for the menu to pause, so this covers the argument
    // as well as the name.
    EXPECT_EQ(engine::Messages::Send(menu->gameObject(), "ToggleOpen", true), 1);
    ExpectPaused();
    EXPECT_EQ(engine::Messages::Send(top->gameObject(), "Close"), 1);
    EXPECT_FALSE(Shown(top));
}

TEST_F(PauseMenuTest, ADisabledMenuIgnoresThePauseButton) {
    Build();
    Tick();
    menu->enabled(false);
    host->Clear();
    pauseButton->Press();
    EXPECT_FALSE(menu->IsPaused());
    EXPECT_TRUE(host->calls().empty());
    menu->enabled(true);
    pauseButton->Press();
    EXPECT_TRUE(menu->IsPaused());
}

TEST_F(PauseMenuTest, MissingPiecesAreLoggedAndTheRestStillWorks) {
    Build(/*withPauseButton=*/false);
    // Cleared after Build but before the first frame, so the menu meets the missing references
    // when it starts.
    menu->background = nullptr;
    menu->optionsTab = nullptr;
    options->quitTab = nullptr;
    engine::Time::timeScale(0);
    Tick();
    EXPECT_EQ(engine::Time::timeScale(), 1);
    auto errors = [&] {
        std::vector<std::string> out;
        for (const auto& l : log().lines())
            if (l.type == engine::LogType::Error) out.push_back(l.text);
        return out;
    };
    auto has = [&](const std::string& part) {
        for (const auto& e : errors())
            if (e.find(part) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("PauseMenuBehavior on 'PauseMenu': background is not set"));
    EXPECT_TRUE(has("PauseMenuBehavior on 'PauseMenu': optionsTab is not set"));
    EXPECT_TRUE(has("no button named \"Button_Pause\" under 'UI'"));

    menu->ToggleOpen(true);
    EXPECT_TRUE(menu->IsPaused());
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_EQ(state->cameraState(), PlayerState::State::UI);
    mainTab->Open();
    options->QuitPlaying();
    EXPECT_TRUE(has("PauseMenuOptionsBehavior on 'Main': quitTab is not set"));
    EXPECT_FALSE(Shown(mainTab)) << "the main panel still closes";

    // The ad placement object gone: placements are skipped, the menu goes on.
    engine::DestroyImmediate(&game::ADSS::Instance()->gameObject());
    host->Clear();
    menu->ToggleOpen(false);
    EXPECT_FALSE(menu->IsPaused());
    EXPECT_TRUE(host->calls().empty());
}

TEST_F(PauseMenuTest, AStateHandlerWithoutMenuOrStateLogsAndChangesNothing) {
    MakeWith<PauseStateHandler>("Lonely");
    Build();
    MakeWith<PauseStateHandler>("NoState", [&](PauseStateHandler& h) { h.pauseMenu = menu; });
    Tick();
    ASSERT_EQ(Errors(), 2);
    EXPECT_NE(log().lines()[0].text.find("PauseStateHandler on 'Lonely': pauseMenu is not set"), std::string::npos);
    EXPECT_NE(log().lines()[1].text.find("PauseStateHandler on 'NoState': state is not set"), std::string::npos)
        << "started after the menu, it takes the menu's state at once";
    pauseButton->Press();
    ExpectPaused();  // the handler with its state still follows
    // NoState follows the menu and logs once more on this toggle. Lonely has no menu to follow, so
    // the count rises from 2 to 3 and not to 4.
    ASSERT_EQ(Errors(), 3);
    EXPECT_NE(log().lines().back().text.find("PauseStateHandler on 'NoState': state is not set"), std::string::npos);
}

class TabTest : public MenuTest {
protected:
    TabBehavior& MakeTabWith(const std::string& name, engine::Transform* parent,
                             const std::function<void(TabBehavior&)>& setup = {}) {
        // The setup runs inside the scope, so childTabs is filled before the panel wakes, which is
        // when it drops an entry for itself.
        engine::BuildScope scope;
        auto& t = *Make(name, parent).AddComponent<TabBehavior>();
        if (setup) setup(t);
        return t;
    }
};

TEST_F(TabTest, APanelListingItselfDropsTheLastSuchEntryAndClosesOnce) {
    TabBehavior& child = MakeTabWith("Child", nullptr);
    TabBehavior& tab = MakeTabWith("Tab", nullptr, [&](TabBehavior& t) { t.childTabs = {&child, &t}; });
    ASSERT_EQ(tab.childTabs.size(), 1u);
    EXPECT_EQ(tab.childTabs[0].Get(), &child);

    // A panel hidden from the start never woke, so it still lists itself: closing it must not loop.
    auto& hiddenObj = Make("Hidden");
    hiddenObj.SetActive(false);
    auto* hidden = hiddenObj.AddComponent<TabBehavior>();
    hidden->childTabs = {hidden, &child};
    // Close skips the panel's own entry but still reaches Child, and leaves the list at its two
    // entries.
    hidden->Close();
    EXPECT_FALSE(child.gameObject().activeSelf());
    EXPECT_EQ(hidden->childTabs.size(), 2u);

    child.Open();
    tab.Close();
    EXPECT_FALSE(tab.gameObject().activeSelf());
    EXPECT_FALSE(child.gameObject().activeSelf());
    tab.Open();
    EXPECT_TRUE(tab.gameObject().activeSelf());
    EXPECT_EQ(Errors(), 0);
}

TEST_F(TabTest, ALoopInTheListsIsLoggedNotFollowed) {
    TabBehavior& a = MakeTabWith("A", nullptr);
    TabBehavior& b = MakeTabWith("B", nullptr, [&](TabBehavior& t) { t.childTabs = {&a}; });
    // A could not list B before B existed, so the loop is closed only after both have been built.
    a.childTabs = {&b};
    TabBehavior& gone = MakeTabWith("Gone", nullptr);
    a.childTabs.push_back(&gone);
    // Its entry stays in A's list but refers to a destroyed object; closing has to pass over it
    // without an error.
    engine::DestroyImmediate(&gone.gameObject());

    // A starts closing and goes to B, which lists A again. A is already closing, so that visit
    // logs one error on 'A' and turns back, and B and A still end up hidden.
    a.Close();
    EXPECT_FALSE(a.gameObject().activeSelf());
    EXPECT_FALSE(b.gameObject().activeSelf());
    ASSERT_EQ(Errors(), 1);
    EXPECT_NE(log().lines().back().text.find("TabBehavior on 'A'"), std::string::npos);
    a.Close();  // the guard is cleared again
    EXPECT_EQ(Errors(), 2);
}

}  // namespace
