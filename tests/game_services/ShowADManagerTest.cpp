/*
 * Checks how ShowADManager turns presses into ad requests. On creation it collects the buttons and
 * toggles of the active scene and listens to them; at each press it looks the widget's name up in
 * the shared button lists and calls the host methods those lists give. Widgets therefore have to
 * exist before the registry is made or before a later registration, whereas list entries can
 * change up to the press itself. A scene change registers again on its own, an additive load needs
 * the refresh. TakeCalls hands over the recorded method names and empties the record, so each
 * expectation covers only what happened since the last one.
 */
#include "game/services/QuorlADManager.h"
#include "game/services/ShowADManager.h"

#include "AdButtonsFixture.h"

using namespace engine;
using adbuttons_test::Args;
using game::ADType;
using game::ShowADManager;

namespace {

class ShowADManagerTest : public adbuttons_test::AdButtonsTest {
protected:
    // The registry listens as soon as this returns, with no tick in between, so a test makes its
    // widgets first.
    ShowADManager& MakeRegistry() { return *Make("Quorl_ADManager").AddComponent<ShowADManager>(); }
};

// Makes one button per row, puts its name in that row's lists and compares the host calls,
// including their order, for two presses in a row.
TEST_F(ShowADManagerTest, APressAsksForThePlacementsItsListsGive) {
    struct Case {
        std::vector<ADType> in;
        Args want;
    };
    // By these rows, a list with a placement of its own adds that request, and ShowADOnAnyWhere
    // follows as the fallback. 游戏操作 replaces the fallback with ShowADOnPlay; 激励广告 and 不接广告
    // suppress it. So row 2, with one placement list plus 激励广告, gives a single request, while an
    // unlisted button gives just the fallback.
    const std::vector<Case> cases = {
        {{}, {"ShowADOnAnyWhere"}},
        {{ADType::游戏操作的按钮}, {"ShowADOnPlay"}},
        {{ADType::OPPO广告的按钮, ADType::激励广告的按钮}, {"ShowOPPO"}},
        {{ADType::OV都弹广告按钮}, {"ShowOPPO", "ShowVIVO", "ShowADOnAnyWhere"}},
        {{ADType::VIVO广告的按钮}, {"ShowVIVO", "ShowADOnAnyWhere"}},
        {{ADType::测试原生的按钮}, {"ShowTestNative", "ShowADOnAnyWhere"}},
        {{ADType::测试插屏的按钮}, {"ShowTestChaPing", "ShowADOnAnyWhere"}},
        {{ADType::不接广告的按钮}, {}},
        {{ADType::激励广告的按钮}, {}},
        {{ADType::OPPO广告的按钮, ADType::游戏操作的按钮}, {"ShowOPPO", "ShowADOnPlay"}},
        {{ADType::更新列表的按钮}, {"ShowADOnAnyWhere"}},
    };
    std::vector<Button*> buttons;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Lists hold names, not objects, so every button needs a name of its own to keep the rows
        // apart.
        const std::string name = "Button_" + std::to_string(i);
        buttons.push_back(&MakeButton(name));
        for (ADType t : cases[i].in) List(t, name);
    }
    // Comes after the loop because registration only picks up the widgets that exist at that
    // moment.
    MakeRegistry();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        buttons[i]->Press();
        EXPECT_EQ(TakeCalls(), cases[i].want);
        buttons[i]->Press();  // the same on every press
        EXPECT_EQ(TakeCalls(), cases[i].want);
    }
}

TEST_F(ShowADManagerTest, RegistrationLogsAndListensToButtonsAndTogglesOfTheActiveSceneActiveOrNot) {
    MakeButton("Start");
    auto& toggle = MakeToggle("Music");
    auto& hidden = MakeButton("Hidden");
    // Deactivated before registration, to show that the search also covers inactive objects.
    hidden.gameObject().SetActive(false);
    List(ADType::OPPO广告的按钮, "Music");
    auto& registry = MakeRegistry();
    EXPECT_EQ(Infos(), (Args{"检测场景加载是否完成", "新场景已加载，场景名字Untitled"}));
    // Start and Hidden; the toggle is kept in its own list.
    EXPECT_EQ(registry._allButton.size(), 2u);
    EXPECT_EQ(registry._allToggle.size(), 1u);
    // _thisScene is the scene whose widgets were registered, not the one holding the registry: its
    // own object has moved to the persistent scene.
    EXPECT_TRUE(registry._thisScene == SceneManager::GetActiveScene());
    EXPECT_EQ(registry.gameObject().sceneData(), SceneManager::persistentScene().data());  // survives loads

    // Toggles go through the same name lookup as buttons: "Music" is in one placement list, so its
    // request comes first and the fallback second.
    toggle.isOn(true);  // the value is ignored
    EXPECT_EQ(TakeCalls(), (Args{"ShowOPPO", "ShowADOnAnyWhere"}));
    hidden.gameObject().SetActive(true);
    hidden.Press();
    EXPECT_EQ(TakeCalls(), Args{"ShowADOnAnyWhere"});
    EXPECT_EQ(Errors(), 0);
}

TEST_F(ShowADManagerTest, RegisteringAgainGivesNoSecondListenerAndAReplacedRegistryStopsListening) {
    auto& button = MakeButton("B");
    auto& registry = MakeRegistry();
    // With the one from its creation the registry has now registered three times. If listeners
    // piled up, the single press below would give more than one call.
    registry.CreateListener();
    registry.RefreshBtnList_Con();
    button.Press();
    EXPECT_EQ(TakeCalls(), Args{"ShowADOnAnyWhere"});

    // Immediate destruction must both clear _instance and detach the listeners, since the button
    // outlives the registry.
    DestroyImmediate(&registry.gameObject());
    EXPECT_EQ(ShowADManager::_instance(), nullptr);
    button.Press();
    EXPECT_TRUE(TakeCalls().empty());
    MakeRegistry();  // the next one made takes over and listens afresh
    button.Press();
    EXPECT_EQ(TakeCalls(), Args{"ShowADOnAnyWhere"});
}

TEST_F(ShowADManagerTest, ASecondRegistryDestroysItsObject) {
    auto& first = MakeRegistry();
    auto& second = Make("Other");
    // The newcomer finds an instance in place and removes its whole object, not just the
    // component; the tick lets that destruction finish. The first registry stays the instance
    // throughout.
    second.AddComponent<ShowADManager>();
    Tick();
    EXPECT_EQ(ShowADManager::_instance(), &first);
    EXPECT_EQ(ShowADManager::ShowADOnAnyWhereInstance(), &first);
    EXPECT_EQ(FindSceneObject("Other"), nullptr);
}

TEST_F(ShowADManagerTest, AfterASceneChangeButtonsOfBothScenesReportTheirOwnNameOncePerPress) {
    SceneManager::AddToBuild("Level", [](Scene) { SceneObject::Create("Play").AddComponent<Button>(); });
    auto& carried = MakeButton("Carried");
    // Keeps this button alive through the load, so the next registration meets a widget that
    // already has a listener.
    DontDestroyOnLoad(carried.gameObject());
    List(ADType::游戏操作的按钮, "Carried");
    auto& registry = MakeRegistry();
    log().Clear();

    // A normal load replaces the active scene, which is what makes the registry register again
    // without being asked.
    auto load = SceneManager::LoadSceneAsync("Level");
    ASSERT_TRUE(TickUntil([&] { return load->isDone(); }));
    EXPECT_EQ(Infos(), (Args{"检测场景加载是否完成", "新场景已加载，场景名字Level"}));
    EXPECT_EQ(registry._thisScene.name(), "Level");
    // One call, not two: registering after the load did not add a second listener to the carried
    // button.
    carried.Press();
    EXPECT_EQ(TakeCalls(), Args{"ShowADOnPlay"});
    // This button is named "Play" but is in no list, so it gets the fallback; only list membership
    // decides.
    FindSceneObject("Play")->GetComponent<Button>()->Press();
    EXPECT_EQ(TakeCalls(), Args{"ShowADOnAnyWhere"});
}

TEST_F(ShowADManagerTest, AnAdditiveSceneWaitsForTheRefreshButtonWhichRegistersOneSecondLater) {
    SceneManager::AddToBuild("Extra", [](Scene) { SceneObject::Create("ExtraButton").AddComponent<Button>(); });
    auto& refresh = MakeButton("Refresh");
    List(ADType::更新列表的按钮, "Refresh");
    auto& registry = MakeRegistry();

    // Additive loading leaves the active scene as it was, so the registry sees no change and does
    // not look for new widgets.
    auto load = SceneManager::LoadSceneAsync("Extra", LoadSceneMode::Additive);
    ASSERT_TRUE(TickUntil([&] { return load->isDone(); }));
    Button* extra = FindSceneObject("ExtraButton")->GetComponent<Button>();
    extra->Press();
    EXPECT_TRUE(TakeCalls().empty());  // the active scene stayed the same

    log().Clear();
    // The press does two things: it asks for an ad like any other and it starts the delayed
    // registration.
    refresh.Press();
    EXPECT_EQ(TakeCalls(), Args{"ShowADOnAnyWhere"});
    EXPECT_EQ(Infos(), Args{"更新列表"});
    auto& late = MakeButton("Late");  // made while the refresh waits
    // 45 ticks are 0.9 s, so a tick is 0.02 s. The 6 ticks further down bring the total to 51, or
    // 1.02 s, just past the one-second wait.
    Ticks(45);                        // 0.9 s
    extra->Press();
    late.Press();
    EXPECT_TRUE(TakeCalls().empty());
    Ticks(6);
    extra->Press();
    late.Press();
    EXPECT_EQ(TakeCalls(), (Args{"ShowADOnAnyWhere", "ShowADOnAnyWhere"}));
    // Refresh, ExtraButton and Late. The search happens when the wait ends, not at the press,
    // which is why Late is included, and it reaches beyond the active scene.
    EXPECT_EQ(registry._allButton.size(), 3u);
    refresh.Press();  // still one listener on the refresh button
    EXPECT_EQ(TakeCalls(), Args{"ShowADOnAnyWhere"});
}

TEST_F(ShowADManagerTest, DeveloperChordsEditTheListsBeforeThePressIsJudged) {
    auto& button = MakeButton("B");
    MakeRegistry();
    // The tick after changing the keys lets the new state reach the input before a press is judged
    // against it.
    auto hold = [&](KeyCode a, KeyCode b, bool down) {
        input().Key(a, down);
        input().Key(b, down);
        Tick();
    };
    hold(KeyCode::A, KeyCode::O, true);
    button.Press();
    button.Press();  // listed once only
    hold(KeyCode::A, KeyCode::O, false);
    // The very first press already gives the placement request, so the chord edits the list before
    // the lookup. The second press finds the name there and adds no duplicate.
    EXPECT_EQ(TakeCalls(), (Args{"ShowOPPO", "ShowADOnAnyWhere", "ShowOPPO", "ShowADOnAnyWhere"}));
    EXPECT_EQ(lists->List(ADType::OPPO广告的按钮).按钮列表, Args{"B"});

    const std::vector<std::tuple<KeyCode, KeyCode, ADType>> chords = {
        {KeyCode::A, KeyCode::N, ADType::OV都弹广告按钮}, {KeyCode::A, KeyCode::V, ADType::VIVO广告的按钮},
        {KeyCode::T, KeyCode::N, ADType::测试原生的按钮}, {KeyCode::T, KeyCode::I, ADType::测试插屏的按钮},
        {KeyCode::T, KeyCode::P, ADType::游戏操作的按钮}, {KeyCode::T, KeyCode::V, ADType::激励广告的按钮},
        {KeyCode::H, KeyCode::D, ADType::不接广告的按钮}, {KeyCode::T, KeyCode::C, ADType::更新列表的按钮},
    };
    // The name piles up in one list after another, as a chord adds to its own list without taking
    // the name out of the others.
    for (auto [a, b, type] : chords) {
        hold(a, b, true);
        button.Press();
        hold(a, b, false);
        EXPECT_TRUE(lists->List(type).Contains("B")) << game::ADTypeName(type);
    }
    EXPECT_TRUE(lists->List(ADType::OPPO广告的按钮).Contains("B"));  // adding keeps the other lists
    // Discards the requests made during the loop, so that the last expectation sees only the press
    // that removes the name.
    host->Clear();

    // This chord takes the name out of every list, again before the lookup, so that same press is
    // judged as unlisted and gives just the fallback.
    hold(KeyCode::T, KeyCode::D, true);
    button.Press();
    hold(KeyCode::T, KeyCode::D, false);
    for (const auto& list : lists->按钮列表) EXPECT_FALSE(list.Contains("B")) << list.name;
    EXPECT_EQ(TakeCalls(), Args{"ShowADOnAnyWhere"});
}

TEST_F(ShowADManagerTest, CheckButtonRunsTheGivenMethodOnlyForAListedName) {
    MakeRegistry();
    List(ADType::VIVO广告的按钮, "V");
    int runs = 0;
    // The result says whether the name is listed, independent of the method: an empty one is
    // accepted and still gives true. Only this first call both matches and has something to run,
    // hence one run.
    EXPECT_TRUE(ShowADManager::checkButton(ADType::VIVO广告的按钮, "V", [&] { ++runs; }));
    EXPECT_FALSE(ShowADManager::checkButton(ADType::VIVO广告的按钮, "W", [&] { ++runs; }));
    EXPECT_TRUE(ShowADManager::checkButton(ADType::VIVO广告的按钮, "V", {}));
    EXPECT_EQ(runs, 1);
}

TEST_F(ShowADManagerTest, WithoutTheButtonListsEveryPressAsksForTheAnywhereAd) {
    // Has to precede the registry, which reports the missing asset once while it is being made.
    Resources::Register("btnManager", nullptr);
    auto& button = MakeButton("B");
    MakeRegistry();
    EXPECT_EQ(log().Count(LogType::Error), 1);  // the missing asset, reported by the engine
    input().Key(KeyCode::A, true);
    input().Key(KeyCode::O, true);
    Tick();
    // The held chord has no list to edit and logs the second error, yet the press still goes on to
    // the fallback request.
    button.Press();
    EXPECT_EQ(TakeCalls(), Args{"ShowADOnAnyWhere"});
    EXPECT_EQ(log().Count(LogType::Error), 2);  // the chord says why it did nothing
}

TEST_F(ShowADManagerTest, RefreshWithoutARegistryIsALoggedError) {
    // The info line is written before the missing registry is noticed, so both it and one error
    // are expected.
    ShowADManager::RefreshBtnList();
    EXPECT_EQ(Infos(), Args{"更新列表"});
    EXPECT_EQ(Errors(), 1);
}

TEST_F(ShowADManagerTest, PreparationZeroesRenamesAndPairsWithTheAdManager) {
    auto& obj = Make("Somewhere");
    // Values other than the defaults, so the resets to position 0 and scale 1 can be seen.
    obj.transform().position(Vector3(1, 2, 3));
    obj.transform().localScale(Vector3(2));
    auto* registry = obj.AddComponent<ShowADManager>();
    log().Clear();
    registry->Reset();
    EXPECT_EQ(obj.name(), "Quorl_ADManager");
    EXPECT_EQ(obj.transform().position(), Vector3(0));
    EXPECT_EQ(obj.transform().localScale(), Vector3(1));
    EXPECT_NE(obj.GetComponent<game::QuorlADManager>(), nullptr);
    EXPECT_EQ(Infos(), Args{"按钮检测器已就绪"});

    // The ad manager's own preparation finds the registry already there.
    obj.GetComponent<game::QuorlADManager>()->Reset();
    // Each of the two preparations adds the other component only if it is absent; otherwise
    // running both would leave duplicates.
    EXPECT_EQ(obj.GetComponents<ShowADManager>().size(), 1u);
}

TEST_F(ShowADManagerTest, TheAdManagersPreparationAddsTheRegistry) {
    auto& obj = Make("Quorl_ADManager");
    obj.AddComponent<game::QuorlADManager>()->Reset();
    ASSERT_NE(obj.GetComponent<ShowADManager>(), nullptr);
    // The component added by the other one's preparation registers itself as the instance just
    // like one added directly.
    EXPECT_EQ(ShowADManager::_instance(), obj.GetComponent<ShowADManager>());
}

}  // namespace
