/*
 * Runs fades frame by frame and checks the overlay's opacity, its tint and the state the fader
 * reports. Fifty ticks make one second, the duration MakeFader sets, so the frame counts in the
 * tests are fractions of a fade. IsFadedOut is true when the overlay is covered and also while it
 * fades in; it is false when clear and while fading out. A test that calls a fade first lets a
 * frame pass, so that the fader has started.
 */
#include <functional>

#include "engine/ui/UI.h"
#include "game/flow/LoadFader.h"

#include "FlowFixture.h"

using namespace engine;
using flow_test::FlowTest;
using game::LoadFader;

namespace {

class LoadFaderTest : public FlowTest {
protected:
    /// A fader over a dark red overlay, fades of one second.
    LoadFader& MakeFader(bool fadeOnStart = false) {
        // The fields are set after AddComponent, so the scope has to span them: a fader made with
        // fadeOnStart is already covered when this returns.
        BuildScope scope;
        auto& obj = CreateUIObject("Fader");
        obj.AddComponent<Canvas>();
        auto* image = obj.AddComponent<Image>();
        // Red differs from green and blue, and none is 0 or 1, so a fade that wrote plain black or
        // white would show up in ExpectTint.
        image->color(Color(0.5f, 0.1f, 0.1f, 0));
        auto* fader = obj.AddComponent<LoadFader>();
        fader->loadImage = image;
        fader->fadeDuration = 1;
        fader->fadeOnStart = fadeOnStart;
        return *fader;
    }
    static float Opacity(const LoadFader& f) { return f.loadImage->color().a; }
    static void ExpectTint(const LoadFader& f) {
        const Color& c = f.loadImage->color();
        EXPECT_FLOAT_EQ(c.r, 0.5f);
        EXPECT_FLOAT_EQ(c.g, 0.1f);
        EXPECT_FLOAT_EQ(c.b, 0.1f);
    }
};

TEST_F(LoadFaderTest, FadeOutCoversThenFadeInClears) {
    LoadFader& f = MakeFader();
    Tick();
    EXPECT_FALSE(f.IsFadedOut());
    f.FadeOut();
    Ticks(25);
    EXPECT_FALSE(f.IsFadedOut());  // fading out
    EXPECT_GT(Opacity(f), 0.5f);
    Ticks(25);
    EXPECT_TRUE(f.IsFadedOut());  // covered
    EXPECT_FLOAT_EQ(Opacity(f), 1);
    f.FadeIn();
    EXPECT_TRUE(f.IsFadedOut());  // fading in
    Ticks(50);
    EXPECT_FALSE(f.IsFadedOut());
    EXPECT_FLOAT_EQ(Opacity(f), 0);
    ExpectTint(f);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(LoadFaderTest, FadeInHalfwayThroughAFadeOutRunsTheFullDurationFromWhereItIs) {
    LoadFader& f = MakeFader();
    Tick();
    f.FadeOut();
    Ticks(12);
    float from = Opacity(f);
    // A straight ramp would stand near 0.24 after 12 of 50 frames; the lower bound of 0.3 expects
    // the curve to be ahead of that.
    ASSERT_GT(from, 0.3f);
    ASSERT_LT(from, 0.7f);
    f.FadeIn();
    EXPECT_TRUE(f.IsFadedOut());  // at once
    float last = from;
    for (int i = 0; i < 49; ++i) {
        Tick();
        EXPECT_LE(Opacity(f), last);
        EXPECT_TRUE(f.IsFadedOut()) << i;  // the replaced fade-out never completes
        last = Opacity(f);
    }
    EXPECT_GT(Opacity(f), 0);
    Tick();  // the fiftieth frame: the full second
    EXPECT_FLOAT_EQ(Opacity(f), 0);
    EXPECT_FALSE(f.IsFadedOut());
    // Longer than a whole fade, so a leftover fade-out would have had time to raise the flag
    // again.
    Ticks(60);
    EXPECT_FALSE(f.IsFadedOut());
}

TEST_F(LoadFaderTest, FadeOutToAnOpacity) {
    LoadFader& f = MakeFader();
    Tick();
    f.FadeOut(0.15f);
    Ticks(50);
    EXPECT_NEAR(Opacity(f), 0.15f, 1e-6);
    EXPECT_NEAR(f.alpha(), 0.15f, 1e-6);
    // The flag means that the fade has ended, not that the overlay is opaque: 0.15 counts as
    // covered.
    EXPECT_TRUE(f.IsFadedOut());
    ExpectTint(f);
}

TEST_F(LoadFaderTest, FadeOutWhileCoveredFadesFromOneToOneAndReportsFadingOut) {
    LoadFader& f = MakeFader();
    Tick();
    f.FadeOut();
    Ticks(50);
    ASSERT_TRUE(f.IsFadedOut());
    f.FadeOut();
    EXPECT_FALSE(f.IsFadedOut());
    Ticks(49);
    EXPECT_FALSE(f.IsFadedOut());
    EXPECT_FLOAT_EQ(Opacity(f), 1);
    Tick();
    EXPECT_TRUE(f.IsFadedOut());
}

TEST_F(LoadFaderTest, FadeOnStartCoversTheSceneFromItsFirstPicture) {
    SceneManager::AddToBuild("Level0", [this](Scene) { MakeFader(true); });
    SceneManager::LoadSceneAsync("Level0", LoadSceneMode::Additive);
    Tick();  // the scene arrives in this frame's scene step, after Update, before drawing
    LoadFader* f = FindObjectOfType<LoadFader>();
    ASSERT_NE(f, nullptr);
    EXPECT_FLOAT_EQ(Opacity(*f), 1);
    Tick();  // its first frame: Start begins the fade-in
    EXPECT_TRUE(f->IsFadedOut());
    // One frame is a fiftieth of the fade, so the cover has barely thinned.
    EXPECT_GT(Opacity(*f), 0.9f);
    ASSERT_TRUE(TickUntil([&] { return !f->IsFadedOut(); }, 60));
    EXPECT_FLOAT_EQ(Opacity(*f), 0);

    LoadFader& plain = MakeFader(false);
    Ticks(2);
    EXPECT_FLOAT_EQ(Opacity(plain), 0);
    EXPECT_FALSE(plain.IsFadedOut());
}

TEST_F(LoadFaderTest, FadesStandStillWhileTheGameIsPaused) {
    LoadFader& f = MakeFader();
    Tick();
    f.FadeOut();
    Ticks(10);
    float held = Opacity(f);
    Time::timeScale(0);
    Ticks(100);
    EXPECT_FLOAT_EQ(Opacity(f), held);
    EXPECT_FALSE(f.IsFadedOut());
    Time::timeScale(1);
    // 10 frames before the pause and 40 after it make the full 50, so the 100 paused frames added
    // nothing.
    Ticks(40);
    EXPECT_TRUE(f.IsFadedOut());
}

TEST_F(LoadFaderTest, WithoutAnOverlayTheFlagStillFollowsTheFade) {
    // Half a second is 25 frames, which the limit of 40 below leaves room for.
    auto& f = MakeWith<LoadFader>("BareFader", [](LoadFader& l) { l.fadeDuration = 0.5f; });
    Tick();
    f.FadeOut();
    EXPECT_TRUE(log().Contains("LoadFader on 'BareFader': no loadImage is set", LogType::Error));
    ASSERT_TRUE(TickUntil([&] { return f.IsFadedOut(); }, 40));  // callers waiting on it are not stuck
    EXPECT_FLOAT_EQ(f.alpha(), 1);
}

TEST_F(LoadFaderTest, FadesAreReachableByName) {
    LoadFader& f = MakeFader();
    Tick();
    EXPECT_TRUE(Messages::Call(f, "FadeOut"));
    Ticks(50);
    EXPECT_TRUE(f.IsFadedOut());
    EXPECT_TRUE(Messages::Call(f, "FadeIn"));
    Ticks(50);
    EXPECT_FALSE(f.IsFadedOut());
}

TEST_F(LoadFaderTest, StateFollowsEveryFadeAndTheCoverBeforeTheFirst) {
    using State = LoadFader::FadeState;
    LoadFader& starting = MakeFader(true);
    EXPECT_EQ(starting.state(), State::covered);  // covered from Awake, before its Start fades in
    DestroyImmediate(&starting.gameObject());

    LoadFader& f = MakeFader();
    Tick();
    // The steps build on one another: each act starts from the state the step before left behind,
    // so their order matters. A count of 1 catches a fade under way and 60 outlasts its 50 frames.
    const struct {
        std::function<void()> act;
        int frames;
        State want;
    } steps[] = {
        {[] {}, 0, State::clear},
        {[&] { f.FadeOut(); }, 1, State::fadingOut},
        {[] {}, 60, State::covered},
        {[&] { f.FadeIn(); }, 1, State::fadingIn},
        {[&] { f.FadeOut(0.15f); }, 1, State::fadingOut},  // a fade replaced by another
        {[] {}, 60, State::covered},                       // covered at 0.15
        {[&] { f.FadeIn(); }, 60, State::clear},
    };
    int i = 0;
    for (const auto& step : steps) {
        step.act();
        Ticks(step.frames);
        EXPECT_EQ(f.state(), step.want) << "step " << i++;
    }
}

}  // namespace
