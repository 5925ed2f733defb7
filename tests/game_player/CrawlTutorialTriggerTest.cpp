// The crawl tutorial volume with the interface root's hint text, space button and hint panel.

#include "engine/ui/UI.h"
#include "game/player/CrawlTutorialTrigger.h"

#include "CrawlFixture.h"

using namespace crawl_test;
using game::CrawlTutorialTrigger;
using game::PlayerMovement;

namespace {

class TutorialTest : public CrawlTest {
protected:
    engine::SceneObject* text = nullptr;
    engine::SceneObject* panel = nullptr;
    engine::Button* space = nullptr;
    PlayerMovement* pm = nullptr;
    // Outside the volume, which reaches from -2 to 2 in z, so the move itself also takes the
    // player out of it.
    const Vector3 spot{0, 1, 20};

    /// The interface root (hint text and panel hidden, a clickable space button
    /// deep in it), a player beside the volume, and the volume.
    CrawlTutorialTrigger& Tutorial(bool withButton = true) {
        {
            // This scope ends before the volume is built, so the interface is already awake when
            // the trigger looks for its button.
            engine::BuildScope scope;
            auto& ui = UIRoot();
            auto& controls = Make("Controls", &ui.transform());
            if (withButton) space = Make("Button_Space", &controls.transform()).AddComponent<engine::Button>();
            text = &Make("CrawlHint", &ui.transform());
            text->AddComponent<game::CrawlTutorialText>();
            text->SetActive(false);
            panel = &Make("Panel_Hint", &controls.transform());
            panel->SetActive(false);
        }
        pm = &Standing({0, 1.2f, -5});
        return Volume<CrawlTutorialTrigger>("Tutorial", {0, 1, 0}, {4, 2, 4},
                                            [&](CrawlTutorialTrigger& t) { t.target = spot; });
    }
    void Enter() {
        pm->transform().position({0, 1, 0});
        Ticks(2);
    }
};

TEST_F(TutorialTest, InsideAClickMovesThePlayerFreezesItASecondAndOpensTheHintOnce) {
    CrawlTutorialTrigger& t = Tutorial();
    Tick();
    EXPECT_EQ(t.paxing.Get(), space);
    EXPECT_FALSE(text->activeSelf());

    Enter();
    EXPECT_TRUE(text->activeSelf()) << "the hint shows while inside";
    EXPECT_EQ(t.otherT.Get(), &pm->transform());

    space->Press();
    EXPECT_FALSE(pm->enabled());
    EXPECT_EQ(Pos(*pm), spot);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(t.isShow);
    Ticks(2);
    EXPECT_FALSE(text->activeSelf()) << "moved out of the volume";
    // 2 + 45 frames are 0.94 s, just short of the second; the 5 that follow make it 1.04 s.
    Ticks(45);
    EXPECT_FALSE(pm->enabled());
    Ticks(5);
    EXPECT_TRUE(pm->enabled()) << "back on after a second";

    // Closed by hand, so that a second opening would show.
    panel->SetActive(false);
    Enter();
    space->Press();
    EXPECT_EQ(Pos(*pm), spot) << "later clicks still move the player";
    EXPECT_FALSE(panel->activeSelf()) << "the panel opens only the first time";
    Ticks(60);
    EXPECT_TRUE(pm->enabled());
    EXPECT_EQ(Errors(), 0);
}

TEST_F(TutorialTest, ClicksOutsideTheVolumeMoveNobody) {
    Tutorial();
    Tick();
    space->Press();  // before anyone entered
    EXPECT_TRUE(pm->enabled());
    EXPECT_FALSE(panel->activeSelf());

    Enter();
    pm->transform().position({0, 1, -5});  // walks back out
    Ticks(2);
    EXPECT_FALSE(text->activeSelf());
    // The trigger has met the player by now, so this press tests that leaving is noticed as well.
    space->Press();
    EXPECT_NEAR(Pos(*pm).z, -5, 0.1f);
    EXPECT_TRUE(pm->enabled());
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(TutorialTest, ThePlayerIsNotLeftFrozenWhenTheTutorialGoes) {
    CrawlTutorialTrigger& t = Tutorial();
    Tick();
    Enter();
    space->Press();
    ASSERT_FALSE(pm->enabled());
    engine::Destroy(&t.gameObject());
    // Only 0.04 s of the second has passed, so the player is freed by the trigger's removal and
    // not by the timer.
    Ticks(2);
    EXPECT_TRUE(pm->enabled());
}

TEST_F(TutorialTest, AMissingButtonIsNamedAndTheHintStillShows) {
    Tutorial(false);
    Tick();
    EXPECT_EQ(ErrorsWith("CrawlTutorialTrigger on 'Tutorial': no clickable \"Button_Space\" under the interface root"),
              1);
    Enter();
    EXPECT_TRUE(text->activeSelf());
}

}  // namespace
