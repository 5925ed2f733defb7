#include "game/flow/ScreenLinks.h"

#include "ScreensFixture.h"

using namespace engine;
using game::EndGameTrigger;
using game::LevelManager;
using game::LoadFader;
using screens_test::ScreensTest;

namespace {

/// Counts the entries into its volume, to prove the walker really came in twice.
class EntryCounter : public Behaviour {
    ENGINE_TYPE(EntryCounter)
public:
    void OnTriggerEnter(Collider&) override { ++entries; }
    int entries = 0;
};

class EndGameTest : public ScreensTest {
protected:
    /// Moves the level's walker by a constant velocity, one Move per frame; also watches the interface fader.
    void Walk(Vector3 velocity, int frames) {
        for (int i = 0; i < frames; ++i) {
            Tick();
            Watch();
            if (auto* walker = FindSceneObject("Player"))
                walker->GetComponent<CharacterController>()->Move(velocity * Time::deltaTime());
        }
    }
    /// Counts the fader's turns to covered and notes when the fade-out started.
    void Watch() {
        LoadFader* f = UIFader();
        if (!f) return;
        if (f->IsFadedOut() && !wasCovered) {
            ++coverings;
            if (coveredAt < 0) coveredAt = Time::time();
        }
        wasCovered = f->IsFadedOut();
        if (fadeStart < 0 && f->alpha() > 0) fadeStart = Time::time();
        if (enteredAt < 0 && Trigger() && Trigger()->triggered()) enteredAt = Time::time();
    }
    static EndGameTrigger* Trigger() { return FindObjectOfType<EndGameTrigger>(); }

    int coverings = 0;
    bool wasCovered = false;
    float fadeStart = -1;
    float enteredAt = -1;
    float coveredAt = -1;
};

TEST_F(EndGameTest, EnteredTwiceTheTriggerFadesOutOnceAndLoadsTheEndScreenOnce) {
    BuildGame({.delayLoad = 0.5f, .closeTime = 5});
    LevelManager& m = Boot("Level2");
    int resets = 0;
    m.OnReset.Add([&] { ++resets; });
    auto* counter = FindSceneObject("EndOfGame")->AddComponent<EntryCounter>();

    Walk({0, 0, 25}, 10);  // into the volume
    Walk({0, 0, -50}, 2);  // out again, within the delay
    Walk({0, 0, 50}, 2);   // and back in, so a second fade would overlap the first
    ASSERT_EQ(counter->entries, 2);
    ASSERT_GT(enteredAt, 0);
    EXPECT_TRUE(Trigger()->triggered());
    for (int i = 0; i < 100 && !Loaded("End"); ++i) {
        Tick();
        Watch();
    }
    ASSERT_TRUE(Loaded("End"));
    ASSERT_TRUE(Settle(m));
    EXPECT_FALSE(Loaded("Level2"));
    EXPECT_NEAR(fadeStart - enteredAt, 0.5f, 0.03f);          // the fade waits delayLoad
    EXPECT_NEAR(coveredAt - enteredAt, 0.5f + kFade, 0.03f);  // one fade, not restarted by the second entry
    EXPECT_EQ(coverings, 1);
    EXPECT_EQ(log().Count(LogType::Warning), 0);  // no second load asked for
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(InfoCount("finished load"), 1);
    EXPECT_EQ(host->Count("ShowAD_Win"), 1);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(EndGameTest, TheLoadWaitsUntilTheScreenIsCovered) {
    BuildGame({.delayLoad = 0});
    LevelManager& m = Boot("Level2");
    Walk({0, 0, 25}, 10);
    LoadFader* f = UIFader();
    ASSERT_NE(f, nullptr);
    bool loadingWhileClear = false;
    ASSERT_TRUE(TickUntil([&] {
        if (!m.fullyLoaded() && f->alpha() < 1) loadingWhileClear = true;
        return Loaded("End");
    }));
    EXPECT_FALSE(loadingWhileClear);
}

TEST_F(EndGameTest, AnInterfaceRootWithoutAFaderStillEndsTheRunAndSaysWhy) {
    BuildGame({.uiRootHasFader = false, .delayLoad = 0.1f});
    LevelManager& m = Boot("Level2");
    Walk({0, 0, 25}, 10);
    ASSERT_TRUE(TickUntil([&] { return Loaded("End"); }, 100));
    ASSERT_TRUE(Settle(m));
    EXPECT_TRUE(HasError("EndGameTrigger on 'EndOfGame': the user-interface root has no LoadFader"));
}

TEST_F(EndGameTest, TheEndScreenClosesCloseTimeAfterItsFadeInHasCompleted) {
    BuildGame({.closeTime = 1});
    LevelManager& m = Boot("Level2");
    LoadFader* f = UIFader();
    f->FadeOut();
    ASSERT_TRUE(TickUntil([&] { return f->IsFadedOut(); }));
    host->Clear();

    m.LoadEndScreen();
    float clearAt = -1, closingAt = -1;
    bool started = false;
    for (int i = 0; i < 200 && closingAt < 0; ++i) {
        Tick();
        if (!started && host->Count("ShowAD_Win") == 1) {
            started = true;
            EXPECT_EQ(host->methods(), std::vector<std::string>{"ShowAD_Win"});  // first, before the fade-in
            EXPECT_TRUE(f->IsFadedOut());
        }
        if (started && clearAt < 0 && !f->IsFadedOut()) clearAt = Time::time();
        if (InfoCount("closing") == 1) closingAt = Time::time();
    }
    ASSERT_GT(clearAt, 0);
    ASSERT_GT(closingAt, 0);
    EXPECT_FLOAT_EQ(f->alpha(), 0);
    EXPECT_NEAR(closingAt - clearAt, 1.0f, 0.021f);
    EXPECT_EQ(InfoCount("closing"), 1);
}

TEST_F(EndGameTest, WithoutAFaderToFadeInTheEndScreenClosesCloseTimeAfterItStarts) {
    struct Case {
        const char* name;
        bool root;
        bool fader;
        bool faderActive;
    };
    for (const Case& c : {Case{"no root", false, false, false}, Case{"root without fader", true, false, false},
                          Case{"inactive fader", true, true, false}}) {
        SCOPED_TRACE(c.name);
        if (c.root) MakeUIRoot("UIRoot", c.fader, c.faderActive);
        Ref<LoadFader> fader(game::ScreenLinks::UIFader());
        if (fader) fader->FadeOut(), Ticks(20);  // an inactive fader never runs Start: covered only by hand
        MakeWith<game::EndGameScreenUI>("EndScreen", [](game::EndGameScreenUI& e) { e.closeTime = 0.5f; });
        Tick();  // its first frame
        float startedAt = Time::time();
        ASSERT_TRUE(TickUntil([&] { return InfoCount("closing") == 1; }, 100));
        // With a fader, the fade-in (kFade) comes first; otherwise nothing to wait for.
        float expected = fader ? 0.5f + kFade : 0.5f;
        EXPECT_NEAR(Time::time() - startedAt, expected, 0.045f);
        EXPECT_EQ(Errors(), 0);
        EXPECT_EQ(FindObjectsOfType<game::GameUIManager>(true).size(), c.root ? 1u : 0u);  // none made on the way
        TearDown();
        SetUp();
    }
}

}  // namespace
