// The crawl meter on a real crawling player: shown while crawling, following
// the pull cooldown, flashing and blinking on early releases.

#include "engine/ui/UI.h"
#include "game/flow/LevelManager.h"
#include "game/player/CrawlMeterHandler.h"

#include "CrawlFixture.h"

using namespace crawl_test;
using game::CrawlMeterHandler;
using game::PlayerMovement;

namespace {

// Drives a crawl meter frame by frame against a real player and checks what it displays and
// counts. Meter() puts a settled player into crawling, then builds the meter around the cooldown
// the fixture shares with that player. Presses and releases go through DownBtn and UpBtn, followed
// by a tick in which the meter can notice them before its state is read. A frame lasts 0.02 s,
// which turns the number of held frames into an early or a late release.
class CrawlMeterTest : public CrawlTest {
protected:
    engine::Slider* slider = nullptr;
    engine::Image* fill = nullptr;
    game::BlinkText* hint = nullptr;
    PlayerMovement* pm = nullptr;

    /// A crawling player and the meter (slider and fill below the handler, the hint beside them).
    CrawlMeterHandler& Meter(const std::function<void(CrawlMeterHandler&)>& setup = {}) {
        // The player settles and crawls before the meter exists, so the meter can find it when it
        // starts.
        pm = &Standing();
        pm->curveDuration = 1;  // the pull passes 0.5 about 0.29 s after the press
        pm->ToggleCrawlState(true);
        engine::BuildScope scope;
        // The handler goes on the parent of the slider's object: hiding the bar leaves the handler
        // active and able to show it again.
        auto& root = Make("CrawlMeter");
        auto& bar = Make("Bar", &root.transform());
        slider = bar.AddComponent<engine::Slider>();
        fill = Make("Fill", &bar.transform()).AddComponent<engine::Image>();
        auto& hintObj = Make("Hold", &root.transform());
        hint = hintObj.AddComponent<game::BlinkText>();
        hint->blinkText = hintObj.AddComponent<engine::Text>();
        hint->blinkNumber = 2;
        hint->blinkTime = 0.5f;
        auto& m = *root.AddComponent<CrawlMeterHandler>();
        m.slider = slider;
        m.fill = fill;
        m.holdText = hint;
        m.timer = cooldown;
        m.sliderUpdateSpeed = 0.5f;
        m.curvePeak = 0.5f;
        m.redBounceDur = 0.05f;
        m.numBounces = 2;
        if (setup) setup(m);
        return m;
    }
    /// Presses the pull and lets go after the given frames; then waits out any flash.
    void Pull(int heldFrames, CrawlMeterHandler& m) {
        pm->DownBtn();
        Ticks(heldFrames);
        pm->UpBtn();
        // The meter needs a frame to see the release; without it the wait below could find no
        // flash and return at once.
        Tick();
        TickUntil([&] { return !m.colorTween.IsActive(); }, 50);
    }
};

TEST_F(CrawlMeterTest, ShownOnlyWhileCrawlingAndFollowsTheCooldown) {
    cooldown->timer.CurrentDuration(1);  // ended: the meter heads for full
    CrawlMeterHandler& m = Meter();
    Tick();
    EXPECT_EQ(m.player.Get(), pm);
    EXPECT_TRUE(m.isActive);
    EXPECT_TRUE(slider->gameObject().activeSelf());
    EXPECT_NEAR(slider->value(), 0.5f * 0.02f, 1e-6f) << "moved by sliderUpdateSpeed x dt";

    Ticks(9);
    pm->DownBtn();  // the cooldown restarts; the meter falls back toward its progress
    Tick();
    // Ten frames up and one down at 0.01 each: 0.10 - 0.01 = 0.09.
    EXPECT_NEAR(slider->value(), 0.09f, 1e-5f);

    pm->ToggleCrawlState(false);
    Ticks(2);
    EXPECT_FALSE(m.isActive);
    EXPECT_FALSE(slider->gameObject().activeSelf());
    EXPECT_EQ(Errors(), 0);
}

TEST_F(CrawlMeterTest, EarlyReleasesFlashRedAndTheFourthBlinksTheHint) {
    CrawlMeterHandler& m = Meter();
    Tick();
    const engine::Color white = fill->color();
    // Done by hand because Pull waits the flash out, and the colour has to be read in the middle
    // of it.
    pm->DownBtn();
    Ticks(3);
    pm->UpBtn();
    Tick();
    EXPECT_EQ(m.failsInRow, 1);
    ASSERT_TRUE(m.colorTween.IsActive());
    Tick();
    EXPECT_GT(fill->color().r, fill->color().g) << "turning red";
    ASSERT_TRUE(TickUntil([&] { return !m.colorTween.IsActive(); }, 50));
    EXPECT_EQ(fill->color(), white) << "two legs: to red and back";

    Pull(3, m);
    Pull(3, m);
    EXPECT_EQ(m.failsInRow, 3);
    EXPECT_FALSE(hint->blinkSeq.IsActive());
    pm->DownBtn();
    Ticks(3);
    pm->UpBtn();
    Tick();
    EXPECT_EQ(m.failsInRow, 0) << "the fourth exceeds failsToBlink and starts the count again";
    EXPECT_TRUE(hint->blinkSeq.IsActive());
}

TEST_F(CrawlMeterTest, LateReleasesAndReleasesDuringAFlashAreNotCounted) {
    // The longer flash is still running when the next release is seen, 3 frames or 0.06 s after
    // the one that started it.
    CrawlMeterHandler& m = Meter([](CrawlMeterHandler& h) { h.redBounceDur = 0.2f; });
    Tick();
    Pull(3, m);
    ASSERT_EQ(m.failsInRow, 1);

    // 30 frames are 0.6 s, beyond the 0.29 s or so at which the pull reaches curvePeak; the 3
    // frames before were 0.06 s.
    Pull(30, m);  // past the peak
    EXPECT_EQ(m.failsInRow, 1) << "a late release neither counts nor resets";
    EXPECT_FALSE(m.colorTween.IsActive());

    pm->DownBtn();
    Ticks(2);
    pm->UpBtn();
    Tick();
    ASSERT_TRUE(m.colorTween.IsActive());
    EXPECT_EQ(m.failsInRow, 2);
    pm->DownBtn();  // again at once, while the flash runs
    Ticks(2);
    pm->UpBtn();
    Tick();
    EXPECT_EQ(m.failsInRow, 2);
}

TEST_F(CrawlMeterTest, LeavingTheCrawlAreaForgetsThePull) {
    CrawlMeterHandler& m = Meter();
    Tick();
    pm->DownBtn();
    Tick();
    pm->ToggleCrawlState(false);
    Tick();  // walking: the meter hides and clears its memory
    // Released while walking: had the press been kept, this could pass for an early release once
    // crawling resumes.
    pm->UpBtn();
    Tick();
    pm->ToggleCrawlState(true);
    Ticks(2);
    EXPECT_TRUE(m.isActive);
    EXPECT_EQ(m.failsInRow, 0);
    EXPECT_FALSE(m.colorTween.IsActive());
}

TEST_F(CrawlMeterTest, TakesTheNewPlayerAfterEachLevelLoad) {
    auto& manager = MakeWith<game::LevelManager>("LevelManager");
    CrawlMeterHandler& m = Meter();
    Tick();
    ASSERT_EQ(m.player.Get(), pm);

    // pm dangles from here on; the meter's own reference reads null instead.
    engine::DestroyImmediate(pm->gameObject());
    PlayerMovement& next = MakePlayer({3, 1.2f, 0});
    // next is already in the scene, yet the meter stays without a player until the level event.
    Tick();
    EXPECT_EQ(m.player.Get(), nullptr);
    EXPECT_FALSE(m.isActive);
    manager.OnLevelLoaded.Invoke();
    EXPECT_EQ(m.player.Get(), &next);
}

TEST_F(CrawlMeterTest, AZeroLengthCooldownReadsAsFullAndMissingPartsAreNamed) {
    cooldown->timer.Duration(0);
    Meter();
    // At 0.01 a frame the slider needs 100 frames from 0 to 1; ten more leave room for rounding.
    Ticks(110);
    EXPECT_EQ(slider->value(), 1.0f);
    EXPECT_EQ(Errors(), 0);

    MakeWith<CrawlMeterHandler>("BareMeter");
    Ticks(2);
    EXPECT_EQ(ErrorsWith("CrawlMeterHandler on 'BareMeter': missing slider, fill, holdText, timer"), 1);

    auto& self = MakeWith<CrawlMeterHandler>(
        "SelfMeter", [](CrawlMeterHandler& h) { h.slider = h.gameObject().AddComponent<engine::Slider>(); });
    Ticks(2);
    EXPECT_EQ(ErrorsWith("CrawlMeterHandler on 'SelfMeter': the slider sits on this object"), 1);
    EXPECT_TRUE(self.gameObject().activeSelf()) << "it does not hide itself for good";
}

}  // namespace
