/*
 * Drives the death and end screens' buttons and checks what they ask of the level manager, the
 * interface root and the ad host. Two tests boot a level, have the manager load a screen, wait for
 * Settle, and then trigger a button handler or send its name as a message. The last test builds no
 * game, so the handlers run without a manager.
 */
#include "game/flow/ScreenLinks.h"

#include "ScreensFixture.h"

using namespace engine;
using game::GameUIManager;
using game::LevelManager;
using screens_test::ScreensTest;

namespace {

TEST_F(ScreensTest, TheDeathScreenRequestsTheLosePlacementWhenItStarts) {
    BuildGame();
    LevelManager& m = Boot("Level1");
    // Drops the calls recorded during boot, so the exact list below holds only what the death
    // screen asks for.
    host->Clear();
    m.LoadDeathScreen();
    ASSERT_TRUE(Settle(m));
    EXPECT_EQ(host->methods(), std::vector<std::string>{"ShowAD_Lose"});
}

TEST_F(ScreensTest, ReliveAfterDyingInTheThirdLevelLoadsTheThirdLevelAgain) {
    BuildGame();
    LevelManager& m = Boot("Level2");
    ASSERT_EQ(m.currentLevel(), 2);
    m.LoadDeathScreen();
    ASSERT_TRUE(Settle(m));
    ASSERT_TRUE(Loaded("Death"));

    // Pressing the real button also covers its link to the handler, which a message sent by name
    // would bypass.
    FindButton("ReliveButton")->Press();
    ASSERT_TRUE(Settle(m));
    EXPECT_TRUE(Loaded("Level2"));
    EXPECT_FALSE(Loaded("Death"));
    EXPECT_FALSE(Loaded("Level0"));
    EXPECT_EQ(m.currentLevel(), 2);
    EXPECT_EQ(m.currentSceneName(), "Level2");
    EXPECT_NE(FindSceneObject("EndOfGame"), nullptr);  // the level from its start
    EXPECT_EQ(Errors(), 0);
}

// Both ways back to the title replace the interface root with the title's own.
TEST_F(ScreensTest, BackToTheTitleDestroysTheOldInterfaceRootFirst) {
    struct Case {
        const char* via;     // how the screen is reached
        const char* screen;  // its object
        const char* op;      // its click handler
    };
    for (const Case& c : {Case{"Death", "DeathScreen", "FirstScene"}, Case{"End", "EndScreen", "EnterGame"}}) {
        SCOPED_TRACE(c.op);
        BuildGame();
        LevelManager& m = Boot("Level1");
        // A Ref turns false once its object is destroyed, so it can still be tested after the
        // load.
        Ref<GameUIManager> oldRoot(FindSceneObject("UIRoot")->GetComponent<GameUIManager>());
        ASSERT_TRUE(oldRoot && oldRoot->IsRegisteredInstance());
        // The std::string makes this compare text; two const char pointers would compare
        // addresses.
        std::string(c.via) == "Death" ? m.LoadDeathScreen() : m.LoadEndScreen();
        ASSERT_TRUE(Settle(m));

        EXPECT_EQ(Messages::Send(*FindSceneObject(c.screen), c.op), 1);
        ASSERT_TRUE(Settle(m));
        EXPECT_FALSE(oldRoot);
        EXPECT_TRUE(Loaded("Menu"));
        EXPECT_FALSE(Loaded(c.via));
        auto roots = FindObjectsOfType<GameUIManager>(true);
        ASSERT_EQ(roots.size(), 1u);
        EXPECT_EQ(roots[0]->name(), "MenuUIRoot");
        EXPECT_TRUE(roots[0]->IsRegisteredInstance());
        EXPECT_EQ(GameUIManager::Instance(), roots[0]);
        EXPECT_EQ(game::ScreenLinks::UIRoot(), roots[0]);
        EXPECT_EQ(m.currentLevel(), 1);  // the menu leaves the level index alone
        EXPECT_EQ(Errors(), 0);
        // The framework runs these once per test, so the loop calls them itself to give the second
        // case a fresh world.
        TearDown();
        SetUp();
    }
}

TEST_F(ScreensTest, WithoutALevelManagerTheButtonsSaySoAndMakeNone) {
    struct Case {
        const char* op;
        const char* who;
    };
    for (const Case& c :
         {Case{"Relive", "DeathScreenLoader on 'Screen'"}, Case{"FirstScene", "DeathScreenLoader on 'Screen'"},
          Case{"EnterGame", "EndGameScreenUI on 'Screen'"}}) {
        SCOPED_TRACE(c.op);
        // Relive and FirstScene expect the same message, so a line left from the first case would
        // satisfy the second.
        log().Clear();
        auto& screen = Make("Screen");
        screen.AddComponent<game::DeathScreenLoader>();
        screen.AddComponent<game::EndGameScreenUI>();
        Tick();
        // Both components sit on the object, yet the count is 1 because just one of them handles
        // each name.
        EXPECT_EQ(Messages::Send(screen, c.op), 1);
        Tick();
        EXPECT_TRUE(HasError(std::string(c.who) + ": no LevelManager")) << c.op;
        EXPECT_EQ(FindObjectOfType<LevelManager>(true), nullptr);
        EXPECT_EQ(FindObjectOfType<GameUIManager>(true), nullptr);  // nor an interface root to destroy
        DestroyImmediate(screen);
    }
}

}  // namespace
