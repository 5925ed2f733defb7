/*
 * Presses the start and quit buttons in small built scenes and checks what reaches the log and the
 * recording host. A press on play first lets the title fader cover the screen, and only then does
 * the level manager load its first level. The first two tests therefore wait in two stages: for
 * the fade or the busy manager, then for the manager to be idle again.
 */
#include "game/core/CreateMonoGO.h"
#include "game/services/ADSS.h"

#include "ScreensFixture.h"

using namespace engine;
using game::LevelManager;
using game::LoadFader;
using screens_test::ScreensTest;

namespace {

TEST_F(ScreensTest, PlayPressedTwiceFadesTheTitleOutOnceThenLoadsTheFirstLevel) {
    BuildGame();
    LevelManager& m = Boot("Title");
    Ref<LoadFader> titleFader(FindSceneObject("TitleFader")->GetComponent<LoadFader>());
    Button* play = FindButton("PlayButton");
    ASSERT_NE(play, nullptr);

    play->Press();
    EXPECT_EQ(host->methods(), std::vector<std::string>{"ShowAD_Start"});
    EXPECT_EQ(InfoCount("fading"), 1);
    Tick();
    // The first press has already set loaded(), so this one must add nothing: the ad call and the
    // "fading" line are still counted once at the end.
    play->Press();  // mid-fade
    EXPECT_TRUE(FindObjectOfType<game::PlayButton>()->loaded());

    // Nothing loads until the title fader has covered the screen.
    bool loadedBeforeCovered = false;
    ASSERT_TRUE(TickUntil([&] {
        if (!titleFader->IsFadedOut() && !m.fullyLoaded()) loadedBeforeCovered = true;
        return titleFader->IsFadedOut();
    }));
    EXPECT_FALSE(loadedBeforeCovered);
    EXPECT_FLOAT_EQ(titleFader->alpha(), 1);

    ASSERT_TRUE(Settle(m));
    EXPECT_TRUE(Loaded("Level0"));
    EXPECT_FALSE(Loaded("Title"));
    EXPECT_EQ(m.currentLevel(), 0);
    EXPECT_EQ(m.currentSceneName(), "Level0");
    EXPECT_EQ(host->Count("ShowAD_Start"), 1);
    EXPECT_EQ(InfoCount("fading"), 1);
    EXPECT_EQ(InfoCount("finished load"), 1);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(ScreensTest, PlayStartsFromTheFirstLevelWhateverLevelWasPlayedBefore) {
    BuildGame();
    LevelManager& m = Boot("Level1");
    ASSERT_EQ(m.currentLevel(), 1);
    // Back at a title scene that is loaded beside the manager's level.
    SceneManager::LoadScene("Title", LoadSceneMode::Additive);
    Tick();
    Messages::Send(*FindSceneObject("Play"), "Play");
    // The manager stays idle while the title fader works, so wait until it is busy. Settle alone
    // could return with Level1 still current.
    ASSERT_TRUE(TickUntil([&] { return !m.fullyLoaded(); }));
    ASSERT_TRUE(Settle(m));
    EXPECT_EQ(m.currentLevel(), 0);
    EXPECT_TRUE(Loaded("Level0"));
}

TEST_F(ScreensTest, PlayWithoutAFaderSaysSoAndStillStartsTheGame) {
    BuildGame();
    LevelManager& m = Boot("Title");
    auto* play = FindObjectOfType<game::PlayButton>();
    play->mainMenuFader = Ref<LoadFader>();
    play->Play();
    EXPECT_TRUE(HasError("PlayButton on 'Play': no mainMenuFader"));
    ASSERT_TRUE(Settle(m));
    EXPECT_TRUE(Loaded("Level0"));
}

TEST_F(ScreensTest, QuitAsksTheHostToLeaveAndDoesNothingElse) {
    auto& quit = MakeWith<game::QuitButton>("Quit");
    quit.Quit();  // no ADSS yet: the placement is skipped
    // Nothing is recorded here, so the single GameExit below comes from the second Quit, made once
    // ADSS exists.
    EXPECT_TRUE(host->calls().empty());
    game::CreateMonoGO::Create<game::ADSS>();
    Messages::Send(quit.gameObject(), "Quit");
    Ticks(3);
    EXPECT_EQ(host->methods(), std::vector<std::string>{"GameExit"});
    EXPECT_TRUE(log().lines().empty());
    EXPECT_FALSE(quit.IsDestroyPending());
}

}  // namespace
