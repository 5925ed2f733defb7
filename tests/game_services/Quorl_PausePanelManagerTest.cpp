/*
 * Covers the manager that shows tips and then a pause panel, along with its timed notice and its
 * held-back messages. A tip's button closes the tip and opens the pause panel, which stops game
 * time, and its continue button restores the time scale and lets a waiting message go to its
 * object. The waiting object, method and value are static and hold one message at a time; while
 * they are filled, plain tips and the notice are kept away. The notice runs on game time, while
 * button delays and countdowns run on real time, because they have to end while the game stands
 * still.
 */
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "game/services/Quorl_PausePanelController.h"
#include "game/services/Quorl_PausePanelManager.h"

#include "FrameworkFixture.h"

using namespace engine;
using framework_test::Args;
using game::Quorl_PausePanelController;
using game::Quorl_PausePanelManager;

namespace {

/// A component waiting for a held-back message.
class Receiver : public Behaviour {
    ENGINE_TYPE(Receiver)
public:
    // Keeps each delivery in order, so a test can tell one from two and see which value arrived.
    std::vector<std::string> got;
    void Got(const std::string& value) { got.push_back(value); }
};

// Registers the method under the name that ShowTip is given as text; the message finds its
// receiver method by this name.
ENGINE_MESSAGES(Receiver) { m.Op("Got", &Receiver::Got); }

class PausePanelManagerTest : public framework_test::FrameworkTest {
protected:
    /// A manager prepared as in the editor, with its panels built.
    Quorl_PausePanelManager& MakeManager(const std::function<void(Quorl_PausePanelManager&)>& setup = {}) {
        BuildScope scope;
        auto& obj = CreateUIObject("Canvas");
        auto* m = obj.AddComponent<Quorl_PausePanelManager>();
        m->宣传图 = {"promo_a", "promo_b"};
        m->Reset();
        // Runs after Reset, so the test's values win, and still inside the build scope, so a flag
        // such as 跨场景展示 is set before the manager acts on it.
        if (setup) setup(*m);
        return *m;
    }

    // The argument true includes inactive objects, which matters because the panels are often
    // hidden when their buttons are looked up.
    Button& TipButton(Quorl_PausePanelManager& m) { return *m.TipPanel->GetComponentInChildren<Button>(true); }
    Button& PauseButton(Quorl_PausePanelManager& m) { return *m.PausePanel->GetComponentInChildren<Button>(true); }
    static bool TipShown(Quorl_PausePanelManager& m) { return m.TipPanel->activeSelf(); }
    static bool PauseShown(Quorl_PausePanelManager& m) { return m.PausePanel->activeSelf(); }

    /// Tip button, then the continue button once it can be used.
    void GoThroughPanels(Quorl_PausePanelManager& m) {
        TipButton(m).Press();
        ASSERT_TRUE(PauseShown(m));
        // Pressing the tip button has stopped game time, but Seconds also advances real time,
        // which the button's delay counts. The extra 0.1 carries it past the limit.
        Seconds(Quorl_PausePanelController::kButtonDelay + 0.1f);
        ASSERT_TRUE(PauseButton(m).interactable());
        PauseButton(m).Press();
    }
};

TEST_F(PausePanelManagerTest, PreparationBuildsTheTipAndPausePanelsOnAnOverlayCanvas) {
    auto& m = MakeManager();
    SceneObject& obj = m.gameObject();
    EXPECT_EQ(obj.name(), "Quorl_PausePanelManager");
    EXPECT_EQ(obj.GetComponent<Canvas>()->sortingOrder(), 32767);
    auto* scaler = obj.GetComponent<CanvasScaler>();
    EXPECT_EQ(scaler->uiScaleMode(), CanvasScaler::ScaleMode::ScaleWithScreenSize);
    EXPECT_EQ(scaler->referenceResolution(), Vector2(1280, 720));

    ASSERT_TRUE(m.TipPanel);
    EXPECT_EQ(m.TipPanel->name(), "TipPanel");
    EXPECT_EQ(RectTransform::Of(*m.TipPanel).sizeDelta(), Vector2(800, 600));
    ASSERT_TRUE(m.TipPanelText);
    EXPECT_EQ(m.TipPanelText->text(), "记得修改一下这个的尺寸");
    EXPECT_EQ(m.TipPanelText->verticalOverflow(), VerticalWrapMode::Overflow);
    EXPECT_EQ(RectTransform::Of(m.TipPanelText->gameObject()).anchoredPosition(), Vector2(0, 50));
    EXPECT_EQ(RectTransform::Of(m.TipPanelText->gameObject()).sizeDelta(), Vector2(600, 300));
    Button& tipButton = TipButton(m);
    EXPECT_EQ(LabelOf(tipButton)->text(), "好的");
    EXPECT_EQ(LabelOf(tipButton)->fontSize(), 45);
    EXPECT_EQ(RectTransform::Of(tipButton.gameObject()).rect().size(), Vector2(225, 75));

    ASSERT_TRUE(m.PausePanel);
    EXPECT_EQ(m.PausePanel->name(), "Quorl_PausePanel");
    EXPECT_NE(m.PausePanel->GetComponent<Quorl_PausePanelController>(), nullptr);
    EXPECT_FALSE(m.PausePanel->activeSelf());
    EXPECT_EQ(LabelOf(PauseButton(m))->text(), "继续游戏");
    EXPECT_EQ(RectTransform::Of(PauseButton(m).gameObject()).anchoredPosition(), Vector2(0, 350));
    EXPECT_EQ(Time::timeScale(), 1.0f);  // building the hidden pause panel stops nothing
}

TEST_F(PausePanelManagerTest, PreparationKeepsPanelsThatAreSet) {
    BuildScope scope;
    auto& obj = CreateUIObject("Canvas");
    auto& tip = CreateUIObject("MyTip", &obj.transform());
    auto* m = obj.AddComponent<Quorl_PausePanelManager>();
    // Only the tip is set, so Reset has to keep it and still build the other panel.
    m->TipPanel = &tip;
    m->Reset();
    EXPECT_EQ(m->TipPanel.Get(), &tip);
    EXPECT_EQ(obj.transform().childCount(), 2);  // the tip as it was, and a new pause panel
}

TEST_F(PausePanelManagerTest, TheTimedNoticeFirstComesAtOneAndAHalfIntervalsThenEveryInterval) {
    // The pass without the timed notice runs the same clock and must show nothing at either
    // moment.
    for (bool timed : {false, true}) {
        auto& m = MakeManager([&](Quorl_PausePanelManager& p) { p.定时提示 = timed; });
        Tick();
        EXPECT_FALSE(TipShown(m));
        // The interval is 30 seconds, so the first notice is due at 45 and the next at 75. The
        // steps end at 44.8 and 45.2, then at 74.8 and 75.2, just before and after each one.
        Seconds(44.8f, 0.2f);
        EXPECT_FALSE(TipShown(m)) << timed;
        Seconds(0.4f, 0.2f);
        EXPECT_EQ(TipShown(m), timed);
        if (timed) {
            EXPECT_EQ(m.TipPanelText->text(), "健康游戏提醒：请合理安排游戏时间。");
        }
        // Hidden by hand, because a tip that stayed open would make the second notice impossible
        // to see.
        m.TipPanel->SetActive(false);
        Seconds(29.6f, 0.2f);
        EXPECT_FALSE(TipShown(m));
        Seconds(0.4f, 0.2f);
        EXPECT_EQ(TipShown(m), timed);
        // A manager left over from this pass would make the next one remove itself as a duplicate.
        DestroyImmediate(m.gameObject());
    }
}

TEST_F(PausePanelManagerTest, TheNoticeStandsStillWhileTimeIsStopped) {
    auto& m = MakeManager([](Quorl_PausePanelManager& p) {
        p.定时提示 = true;
        // With an interval of 2 the first notice is due after 3 seconds of game time. The 10
        // seconds at scale 0 must not count, and the 3.1 afterwards are just enough.
        p.TipDelay = 2;
    });
    Tick();
    Time::timeScale(0);
    Seconds(10);
    EXPECT_FALSE(TipShown(m));
    Time::timeScale(1);
    Seconds(3.1f);
    EXPECT_TRUE(TipShown(m));
}

TEST_F(PausePanelManagerTest, TheTipLeadsToThePausePanelWhichStopsTimeAndHoldsItsButtonForTwoRealSeconds) {
    auto& m = MakeManager();
    Tick();
    m.ShowTip("hello");
    EXPECT_TRUE(TipShown(m));
    EXPECT_EQ(m.TipPanelText->text(), "hello");
    EXPECT_EQ(Time::timeScale(), 1.0f);  // a tip alone does not pause

    TipButton(m).Press();
    EXPECT_FALSE(TipShown(m));
    EXPECT_TRUE(PauseShown(m));
    // The picture is drawn at random, so either of the two is right.
    const std::string picture = m.PausePanel->GetComponent<Image>()->sprite();
    EXPECT_TRUE(picture == "promo_a" || picture == "promo_b") << picture;
    EXPECT_EQ(host->methods(), (Args{"ShowOPPO", "ShowVIVO"}));
    EXPECT_EQ(Time::timeScale(), 0.0f);

    Button& resume = PauseButton(m);
    EXPECT_FALSE(resume.interactable());
    // The steps end at 1.9 and 2.1 real seconds, on both sides of the two-second hold.
    Seconds(1.9f);
    EXPECT_FALSE(resume.interactable());  // real time runs while game time stands still
    Seconds(0.2f);
    EXPECT_TRUE(resume.interactable());

    resume.Press();
    EXPECT_FALSE(PauseShown(m));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(PausePanelManagerTest, ContinueRestoresTheTimeScaleStoredWithTheLastTip) {
    auto& m = MakeManager();
    Tick();
    Time::timeScale(0.5f);
    m.ShowTip("slow");
    // The scale is changed back between the tip and the pause panel. Ending at 0.5 proves that the
    // value was taken when the tip was shown, not when time was stopped.
    Time::timeScale(1);
    GoThroughPanels(m);
    EXPECT_EQ(Time::timeScale(), 0.5f);
}

TEST_F(PausePanelManagerTest, AHeldBackMessageIsDeliveredOnceAfterTheTipAndThePausePanel) {
    auto& m = MakeManager([](Quorl_PausePanelManager& p) {
        p.定时提示 = true;
        // Notices fall due at 15 and 25 seconds of game time. The 15.2 seconds below pass the
        // first while the message waits, and the later steps reach 25.6, past the second.
        p.TipDelay = 10;
    });
    auto& shop = Make("Shop");
    auto* receiver = shop.AddComponent<Receiver>();
    Tick();

    m.ShowTip(&shop, "Got", "42", "看完广告领取奖励");
    EXPECT_EQ(Infos().back(), "Shop(Shop_Tesk)的 Got 方法调用了弹窗.\n值为：42 ,提示信息为： 看完广告领取奖励");
    // The suffix marks an object that is waiting; its real name is kept apart in preGameObjectName
    // until delivery restores it.
    EXPECT_EQ(shop.name(), "Shop_Tesk");
    EXPECT_EQ(Quorl_PausePanelManager::GameObjectName(), &shop);
    EXPECT_EQ(Quorl_PausePanelManager::preGameObjectName(), "Shop");
    EXPECT_TRUE(TipShown(m));
    EXPECT_EQ(m.TipPanelText->text(), "看完广告领取奖励");

    // While it waits, other tips only log the waiting name, and the notice stays away.
    m.ShowTip("other");
    EXPECT_EQ(Infos().back(), "Shop");
    EXPECT_EQ(m.TipPanelText->text(), "看完广告领取奖励");
    m.TipPanel->SetActive(false);
    Seconds(15.2f);
    EXPECT_FALSE(TipShown(m));
    // Shown again by hand, since the next step presses the button on this tip.
    m.TipPanel->SetActive(true);

    GoThroughPanels(m);
    // The continue button does not deliver the message directly; it arrives a moment later, within
    // the 0.2 seconds that follow.
    EXPECT_TRUE(receiver->got.empty());
    Seconds(0.2f);
    EXPECT_EQ(receiver->got, Args{"42"});
    EXPECT_EQ(shop.name(), "Shop");
    EXPECT_EQ(Infos().back(), "CallBack：Got42Shop");
    // Empty static fields mean that nothing waits any more, which is what lets plain tips and the
    // notice through again.
    EXPECT_EQ(Quorl_PausePanelManager::GameObjectName(), nullptr);
    EXPECT_EQ(Quorl_PausePanelManager::MethodName(), "");

    Seconds(10.2f);  // the next notice shows normally
    EXPECT_TRUE(TipShown(m));
    EXPECT_EQ(m.TipPanelText->text(), m.健康提示);
    GoThroughPanels(m);
    Seconds(1);
    EXPECT_EQ(receiver->got, Args{"42"});  // once
    EXPECT_EQ(Errors(), 0);
}

TEST_F(PausePanelManagerTest, ASecondHeldBackMessageReplacesTheFirstAndGivesItsObjectItsNameBack) {
    auto& m = MakeManager();
    auto& a = Make("A");
    auto* ra = a.AddComponent<Receiver>();
    auto& b = Make("B");
    auto* rb = b.AddComponent<Receiver>();
    Tick();
    m.ShowTip(&a, "Got", "1", "first");
    m.ShowTip(&b, "Got", "2", "second");
    EXPECT_EQ(a.name(), "A");
    EXPECT_EQ(b.name(), "B_Tesk");
    // Marking the object twice would give B_Tesk_Tesk and store B_Tesk as its real name, so the
    // final check for B would fail.
    m.ShowTip(&b, "Got", "3", "third");  // the same object again is marked once
    EXPECT_EQ(b.name(), "B_Tesk");
    GoThroughPanels(m);
    Seconds(0.2f);
    EXPECT_TRUE(ra->got.empty());
    EXPECT_EQ(rb->got, Args{"3"});
    EXPECT_EQ(b.name(), "B");
}

TEST_F(PausePanelManagerTest, AWaitingObjectThatIsGoneDropsItsMessageAndTipsShowAgain) {
    auto& m = MakeManager();
    auto& shop = Make("Shop");
    shop.AddComponent<Receiver>();
    Tick();
    m.ShowTip(&shop, "Got", "1", "wait");
    // The panels are worked by hand here because the object has to vanish between the tip and the
    // continue button, which GoThroughPanels leaves no room for.
    TipButton(m).Press();
    DestroyImmediate(shop);
    Seconds(2.1f);
    PauseButton(m).Press();
    Seconds(0.5f);
    // The object no longer exists at this point, so the name in the warning has to come from a
    // stored copy. The message is dropped with a warning, not an error.
    EXPECT_TRUE(log().Contains("'Shop_Tesk' is gone", LogType::Warning));
    EXPECT_EQ(Errors(), 0);
    m.ShowTip("free again");
    EXPECT_TRUE(TipShown(m));
    EXPECT_EQ(m.TipPanelText->text(), "free again");
}

TEST_F(PausePanelManagerTest, AnInactiveWaitingObjectStillGetsItsMessage) {
    auto& m = MakeManager();
    auto& shop = Make("Shop");
    auto* receiver = shop.AddComponent<Receiver>();
    Tick();
    m.ShowTip(&shop, "Got", "7", "wait");
    // Switching the object off after it has asked must neither lose the message nor leave the
    // suffix on its name.
    shop.SetActive(false);
    GoThroughPanels(m);
    Seconds(0.2f);
    EXPECT_EQ(receiver->got, Args{"7"});
    EXPECT_EQ(shop.name(), "Shop");
}

TEST_F(PausePanelManagerTest, ACountedTipHoldsItsButtonAndCountsDownInRealTime) {
    auto& m = MakeManager();
    Tick();
    // Time is stopped before the tip appears, so a countdown in game time would never move.
    Time::timeScale(0);
    m.ShowTip("wait for it", 3);
    Button& ok = TipButton(m);
    Text& label = *LabelOf(ok);
    // The first label is read before any frame has passed, so the count has to be written by
    // ShowTip itself. Three seconds then give (3), (2), (1) and the plain label.
    std::vector<std::string> seen{label.text()};
    EXPECT_FALSE(ok.interactable());
    for (int i = 0; i < 3; ++i) {
        Seconds(1);
        seen.push_back(label.text());
    }
    EXPECT_EQ(seen, (Args{"好的(3)", "好的(2)", "好的(1)", "好的"}));
    EXPECT_TRUE(ok.interactable());
    // The end of the count only frees the button; closing the tip is left to the player.
    EXPECT_TRUE(TipShown(m));
}

TEST_F(PausePanelManagerTest, ACountedTipAskedForAgainCountsFromTheRealLabel) {
    auto& m = MakeManager();
    Tick();
    m.ShowTip("a", 3);
    Seconds(1);
    // The label carries a count at this moment. Taking it as the base text would give 好的(2)(2), so
    // the plain label has to be remembered from before the first count.
    m.ShowTip("b", 2);
    Text& label = *LabelOf(TipButton(m));
    EXPECT_EQ(label.text(), "好的(2)");
    // The first count would still have two seconds left. It must not write to the label beside the
    // second one.
    Seconds(2.1f);
    EXPECT_EQ(label.text(), "好的");
    EXPECT_TRUE(TipButton(m).interactable());
}

TEST_F(PausePanelManagerTest, OneManagerOnlyAndItMayStayWithItsScene) {
    auto& first = MakeManager();
    EXPECT_EQ(Quorl_PausePanelManager::instance(), &first);
    EXPECT_EQ(first.gameObject().sceneName(), SceneManager::persistentScene().name());
    auto& copy = MakeManager();
    Ref<SceneObject> copyRef(copy.gameObject());
    Tick();
    EXPECT_FALSE(copyRef);
    EXPECT_EQ(Quorl_PausePanelManager::instance(), &first);
    DestroyImmediate(first.gameObject());
    // The static pointer has to be cleared on destruction, or the next manager would be taken for
    // a duplicate.
    EXPECT_EQ(Quorl_PausePanelManager::instance(), nullptr);

    auto& local = MakeManager([](Quorl_PausePanelManager& p) { p.跨场景展示 = false; });
    EXPECT_EQ(Quorl_PausePanelManager::instance(), &local);
    EXPECT_NE(local.gameObject().sceneName(), SceneManager::persistentScene().name());
}

TEST_F(PausePanelManagerTest, APausePanelSetUpByNameIsFound) {
    Quorl_PausePanelManager* m = nullptr;
    {
        BuildScope scope;
        auto& obj = CreateUIObject("Canvas");
        m = obj.AddComponent<Quorl_PausePanelManager>();
        m->Reset();
        // Reset built the pause panel and left it inactive, so the search by name has to find
        // hidden objects too.
        m->PausePanel = nullptr;  // as a scene that left the field empty
    }
    Tick();
    ASSERT_TRUE(m->PausePanel);
    EXPECT_EQ(m->PausePanel->name(), "Quorl_PausePanel");
    EXPECT_EQ(Errors(), 0);
}

TEST_F(PausePanelManagerTest, RandomImagePicksEveryPictureAndAnEmptyListIsALoggedError) {
    auto& m = MakeManager([](Quorl_PausePanelManager& p) { p.宣传图 = {"a", "b", "c"}; });
    std::map<std::string, int> seen;
    for (int i = 0; i < 300; ++i) ++seen[m.RandomImage()];
    EXPECT_EQ(seen.size(), 3u);
    // Each picture is expected about 100 times in 300 draws. The limit of 60 is far enough below
    // that for chance alone to hardly ever fail the test.
    for (auto& [picture, count] : seen) EXPECT_GT(count, 60) << picture;

    m.宣传图.clear();
    Tick();
    m.ShowTip("x");
    TipButton(m).Press();
    // An empty list costs only the picture: the panel still opens, so the player can reach the
    // continue button.
    EXPECT_TRUE(PauseShown(m));
    EXPECT_TRUE(log().Contains("宣传图 holds no picture", LogType::Error));
}

TEST_F(PausePanelManagerTest, ThePanelsOwnAdRequestsFailSilentlyOffThePhone) {
    Host::Use(std::make_shared<DesktopHost>());
    auto& m = MakeManager();
    Tick();
    m.ShowOV();
    m.ShowAD("ShowADOnPause");
    // The manager's own requests leave no line at all here, unlike the canvas controller, whose
    // pause info logs one line for each call the desktop host lacks.
    EXPECT_TRUE(log().lines().empty());
}

}  // namespace
