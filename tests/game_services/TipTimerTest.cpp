/*
 * Checks TipTimer against simulated time: when the tip appears, how its button counts down, what
 * confirming sends, and what is logged when pieces are absent. The first three tests start from
 * MakeTip's complete object, the last from a bare one. Timed checks stop just short of a limit,
 * then step just past it.
 */
#include "game/services/Quorl_CanvasController.h"
#include "game/services/TipTimer.h"

#include "FrameworkFixture.h"

using namespace engine;
using framework_test::Args;
using game::Quorl_CanvasController;
using game::TipTimer;

namespace {

class TipTimerTest : public framework_test::FrameworkTest {
protected:
    TipTimer& MakeTip() {
        // The component wakes when this scope closes, so Confirm_btn must be assigned before the
        // return.
        BuildScope scope;
        auto& root = CreateUIObject("TipTimer");
        auto& panel = CreateUIObject("Tip", &root.transform());
        auto* tip = root.AddComponent<TipTimer>();
        tip->Confirm_btn = &MakeButton("Confirm", &panel.transform(), "确认");
        return *tip;
    }
    static bool Shown(TipTimer& t) { return t.TipPanel->activeSelf(); }
};

TEST_F(TipTimerTest, TheTipComesAfterAMinuteAndItsButtonCountsDownInGameTime) {
    auto& tip = MakeTip();
    Tick();
    ASSERT_TRUE(tip.TipPanel);
    ASSERT_TRUE(tip.Confirm_Text);
    EXPECT_FALSE(Shown(tip));
    Seconds(59.8f, 0.2f);
    EXPECT_FALSE(Shown(tip));
    Seconds(0.4f, 0.2f);
    ASSERT_TRUE(Shown(tip));
    EXPECT_FALSE(tip.Confirm_btn->interactable());
    EXPECT_EQ(tip.Confirm_Text->text(), "3");

    Time::timeScale(0);  // the countdown stands still with the game
    Seconds(5);
    EXPECT_EQ(tip.Confirm_Text->text(), "3");
    Time::timeScale(1);

    std::vector<std::string> seen;
    for (int i = 0; i < 3; ++i) {
        // One sample per second: 3 drops to 2, then 1, then the label given in MakeTip returns as
        // the button unlocks.
        Seconds(1);
        seen.push_back(tip.Confirm_Text->text());
    }
    EXPECT_EQ(seen, (Args{"2", "1", "确认"}));
    EXPECT_TRUE(tip.Confirm_btn->interactable());
}

TEST_F(TipTimerTest, ConfirmingHidesTheTipAndAsksTheCanvasForItsPauseInfo) {
    auto& tip = MakeTip();
    std::vector<std::string> asked;
    auto token = Quorl_CanvasController::ShowPausePanel().Add([&](const std::string& info) { asked.push_back(info); });
    Tick();
    tip.ShowTip();
    // Outlasts the three-second countdown, so the button is interactable when pressed.
    Seconds(3.1f);
    tip.Confirm_btn->Press();
    EXPECT_FALSE(Shown(tip));
    EXPECT_EQ(asked, Args{"继续游戏"});
    // The listener captures a local by reference, so it must not outlive this test; removing it
    // also sets up the case below.
    Quorl_CanvasController::ShowPausePanel().Remove(token);

    tip.ShowTip();
    Seconds(3.1f);
    tip.Confirm_btn->Press();  // nobody listens: the tip just closes
    EXPECT_FALSE(Shown(tip));
    EXPECT_EQ(Errors(), 0);
}

TEST_F(TipTimerTest, TipsRepeatEveryFortyEightSecondsAsOneChain) {
    auto& tip = MakeTip();
    Tick();
    Seconds(60.2f, 0.2f);
    ASSERT_TRUE(Shown(tip));
    tip.ShowTip();  // asked for again: the next still comes 48 s after the latest
    // Hidden by hand so that the next appearance can be seen.
    tip.TipPanel->SetActive(false);
    Seconds(47.8f, 0.2f);
    EXPECT_FALSE(Shown(tip));
    Seconds(0.4f, 0.2f);
    EXPECT_TRUE(Shown(tip));
    tip.TipPanel->SetActive(false);
    // 47.8 + 0.4 + 47.6 = 95.8 s since the request, just short of a second interval at 96.
    Seconds(47.6f, 0.2f);
    EXPECT_FALSE(Shown(tip));  // no second chain from the extra request
}

TEST_F(TipTimerTest, MissingPiecesAreLoggedErrorsNamingTheObject) {
    TipTimer* tip = nullptr;
    {
        BuildScope scope;
        tip = Make("Lonely").AddComponent<TipTimer>();
    }
    Tick();
    tip->ShowTip();
    Seconds(4);
    EXPECT_TRUE(log().Contains("TipTimer on 'Lonely': it has no child", LogType::Error));
    EXPECT_TRUE(log().Contains("TipTimer on 'Lonely': Confirm_btn is not set", LogType::Error));
}

}  // namespace
