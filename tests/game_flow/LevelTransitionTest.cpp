/*
 * Walks a player through an end-of-level trigger and checks the order of the log lines, which
 * level ends up loaded and what survives the change. Build registers three scenes and loads the
 * first; the tests then advance frames by hand and compare Trace with the expected path. The
 * digits after "enter" show which branch the trigger took, so the expected lists are tied to the
 * exact log text. Build has to run before manager, player or Trigger is used.
 */
#include "game/flow/LevelLoadTrigger.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelTransitionObject.h"

#include "FlowFixture.h"

using namespace engine;
using flow_test::FlowTest;
using game::LevelLoadTrigger;
using game::LevelManager;

namespace {

struct LevelSetup {
    bool turnOffFlashLight = false;
    bool playerHasFlashLight = false;
};

/// Level0 holds the manager, an end-of-level trigger across the path and the
/// player (a transition object, so it travels on); Level1 and Death are plain.
class LevelTransitionTest : public FlowTest {
protected:
    void Build(LevelSetup setup) {
        // The setup is captured by copy because the scene builder is stored and must not depend on
        // Build's stack frame.
        SceneManager::AddToBuild("Level0", [this, setup](Scene) {
            auto* m = SceneObject::Create("LevelManager").AddComponent<LevelManager>();
            m->Levels = {"Level0", "Level1"};
            m->deathScreenSceneName = "Death";
            MakeVolume<LevelLoadTrigger>("EndOfLevel", {0, 1, 5}, [setup](LevelLoadTrigger& t) {
                t.turnOffFlashLight = setup.turnOffFlashLight;
            });
            // This local hides the fixture's player pointer, which is filled in only after the
            // scene has had its first frame.
            auto& player = MakeWalker("Player", {0, 0, 0});
            player.gameObject().AddComponent<game::LevelTransitionObject>();
            if (setup.playerHasFlashLight) {
                auto& eye = Make("Eye", &player.transform());
                MakeFlashLight(&eye.transform());
            }
        });
        SceneManager::AddToBuild("Level1", [](Scene) { SceneObject::Create("Level1_marker"); });
        SceneManager::AddToBuild("Death", [](Scene) { SceneObject::Create("Death_marker"); });
        SceneManager::LoadScene("Level0");
        Tick();
        manager = LevelManager::Instance();
        // A failed ASSERT here leaves only Build, so the test body would go on with player still
        // null.
        ASSERT_NE(manager, nullptr);
        player = FindSceneObject("Player")->GetComponent<CharacterController>();
    }

    // Searches anew on each call, so it gives null once the trigger's level has been unloaded
    // instead of a stale pointer.
    LevelLoadTrigger* Trigger() const { return FindObjectOfType<LevelLoadTrigger>(); }
    /// The flow's log lines in order.
    std::vector<std::string> Trace() const {
        std::vector<std::string> out;
        // rfind with position 0 is a starts-with check: "enter111" passes, while a line with
        // "enter" further in does not.
        for (const auto& line : log().lines())
            if (line.type == LogType::Info && (line.text.rfind("enter", 0) == 0 || line.text.rfind("finished", 0) == 0))
                out.push_back(line.text);
        return out;
    }
    using Lines = std::vector<std::string>;

    LevelManager* manager = nullptr;
    CharacterController* player = nullptr;
};

TEST_F(LevelTransitionTest, TriggerLoadsTheNextLevelOnceAndLogsEachEntry) {
    SceneManager::loadFrames(100);  // slow, so the player can come back before the level goes
    Build({});
    Walk(*player, {0, 0, 5}, 60);
    EXPECT_EQ(Trace(), (Lines{"enter", "enter111", "enter333"}));
    EXPECT_TRUE(Trigger()->triggered());
    EXPECT_FALSE(manager->fullyLoaded());
    Walk(*player, {0, 0, -5}, 60);
    Walk(*player, {0, 0, 5}, 60);  // a fired trigger only says "enter"
    EXPECT_EQ(InfoLines("enter"), (Lines{"enter", "enter111", "enter333", "enter"}));
    // Levels has Level1 at index 1, so a value still at 1 shows that the second entry did not
    // advance the level again.
    EXPECT_EQ(manager->currentLevel(), 1);
    ASSERT_TRUE(TickUntil([&] { return manager->fullyLoaded(); }, 300));
    EXPECT_EQ(manager->currentSceneName(), "Level1");
    EXPECT_EQ(Trigger(), nullptr);  // gone with its level
    EXPECT_NE(FindSceneObject("Player"), nullptr);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(LevelTransitionTest, FlashlightTransitionWithoutAFlashlightLoadsAtOnce) {
    Build({.turnOffFlashLight = true});
    Walk(*player, {0, 0, 5}, 60);
    // The new level finishes loading before the old one is unloaded. No enter444 to enter888 lines
    // appear, because there is no flashlight to wait for.
    EXPECT_EQ(Trace(), (Lines{"enter", "enter111", "enter222", "finished load", "finished unload"}));
    EXPECT_EQ(manager->currentSceneName(), "Level1");
}

TEST_F(LevelTransitionTest, FlashlightTransitionCutsThePowerAroundTheLoadAndOutlivesTheTrigger) {
    SceneManager::loadFrames(3);
    Build({.turnOffFlashLight = true, .playerHasFlashLight = true});
    game::FlashLight& flash = *player->gameObject().GetComponentInChildren<game::FlashLight>();
    Animator& anim = *flash.anim();
    std::vector<bool> powerAtEnter888;
    int offFrames = 0;
    // Steps frame by frame because the power has to be sampled in each one; the limit of 200 turns
    // a stuck transition into a failed check rather than an endless loop.
    for (int i = 0; i < 200 && InfoLines("enter888").empty(); ++i) {
        Tick();
        if (player->gameObject().activeInHierarchy()) player->Move(Vector3(0, 0, 5) * Time::deltaTime());
        if (!anim.GetBool("powerOn")) ++offFrames;
    }
    EXPECT_EQ(Trace(), (Lines{"enter", "enter111", "enter444", "enter555", "enter666", "enter777", "finished load",
                              "finished unload", "enter888"}));
    EXPECT_GT(offFrames, 3);  // dark through the load
    EXPECT_TRUE(flash.isPowered());
    EXPECT_TRUE(anim.GetBool("powerOn"));
    EXPECT_EQ(Trigger(), nullptr);  // the trigger's level went while the transition waited
    EXPECT_EQ(manager->currentSceneName(), "Level1");
    // Powered back with the flicker: the animator plays its way back to idle.
    EXPECT_TRUE(TickUntil([&] { return anim.GetCurrentAnimatorStateInfo(0).name == "idle"; }, 100));
    EXPECT_EQ(Errors(), 0);
}

TEST_F(LevelTransitionTest, TriggerWithoutAManagerSaysSo) {
    Build({});
    // The manager pointer dangles from here on, so the test must not touch it again.
    DestroyImmediate(manager->gameObject());
    Walk(*player, {0, 0, 5}, 60);
    EXPECT_EQ(Trace(), (Lines{"enter", "enter111"}));
    EXPECT_TRUE(log().Contains("LevelLoadTrigger on 'EndOfLevel': no LevelManager is registered", LogType::Error));
}

TEST_F(LevelTransitionTest, TransitionObjectTravelsOnUntilTheRunEnds) {
    Build({});
    SceneObject& prop = [&]() -> SceneObject& {
        auto& holder = Make("Holder");
        auto& p = Make("Lantern", &holder.transform());
        p.transform().position({1, 2, 3});
        p.AddComponent<game::LevelTransitionObject>();
        return p;
    }();
    // A Ref can be tested after the object is destroyed, which the plain reference prop cannot.
    Ref<SceneObject> lantern(prop);
    Tick();
    EXPECT_EQ(lantern->parentObject(), nullptr);
    EXPECT_EQ(lantern->sceneName(), "DontDestroyOnLoad");
    EXPECT_EQ(lantern->transform().position(), Vector3(1, 2, 3));
    std::size_t handlers = manager->OnReset.size();
    EXPECT_EQ(handlers, 2u);  // the lantern and the player

    manager->LoadNextLevel();
    ASSERT_TRUE(TickUntil([&] { return manager->fullyLoaded(); }));
    EXPECT_TRUE(lantern);  // survived the level change

    manager->LoadDeathScreen();
    EXPECT_TRUE(lantern);  // destruction waits for the end of the frame
    // The handlers are gone at once although their objects live until the frame ends, so a second
    // reset in the same frame would find none to call.
    EXPECT_EQ(manager->OnReset.size(), 0u);
    Tick();
    EXPECT_FALSE(lantern);
    EXPECT_EQ(FindSceneObject("Player"), nullptr);
    EXPECT_EQ(Errors(), 0);
}

}  // namespace
