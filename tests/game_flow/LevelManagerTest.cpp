/*
 * Checks how LevelManager moves between scenes: which level it picks, when the old scene goes,
 * which events fire and what happens when a load fails or is refused. Boot puts a manager in a
 * starting scene and runs one frame; a test then asks for a load and Settle ticks until
 * fullyLoaded is true again. Results are read from the loaded scenes, the level index, the events
 * and the log. The manager outlives its scene, so a test that boots again must destroy the old one
 * first.
 */
#include "game/core/SingletonBehaviour.h"
#include "game/flow/LevelManager.h"
#include "game/services/ADSS.h"

#include "FlowFixture.h"

using namespace engine;
using flow_test::FlowTest;
using game::LevelManager;

namespace {

// The scenes that can be loaded. Tests use names outside this list, such as "Missing" and
// "Nowhere", to make a load fail.
const std::vector<std::string> kScenes = {"Title", "Level0", "Level1", "Level2", "Level3", "Death", "End", "Menu"};

class LevelManagerTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        // The name is captured by value because the builder runs later, when the scene is loaded,
        // after the loop has ended.
        for (const std::string& name : kScenes) SceneManager::AddToBuild(name, [name](Scene) { Marker(name); });
    }

    static void Marker(const std::string& scene) { SceneObject::Create(scene + "_marker"); }

    /// Starts the game in scene, which holds a manager with these levels; the manager has had its first frame.
    LevelManager& Boot(const std::string& scene,
                       std::vector<std::string> levels = {"Level0", "Level1", "Level2", "Level3"}) {
        // Takes the place of the plain builder that SetUp added under this name. Loading the same
        // scene again therefore brings another manager with it, which has to give way to the
        // registered one.
        SceneManager::AddToBuild(scene, [scene, levels](Scene) {
            Marker(scene);
            auto* m = SceneObject::Create("LevelManager").AddComponent<LevelManager>();
            m->Levels = levels;
            m->deathScreenSceneName = "Death";
            m->endScreenSceneName = "End";
            m->mainMenuSceneName = "Menu";
        });
        SceneManager::LoadScene(scene);
        Tick();
        LevelManager* m = LevelManager::Instance();
        EXPECT_NE(m, nullptr);
        return *m;
    }

    static bool Loaded(const std::string& scene) { return SceneManager::GetSceneByName(scene).isLoaded(); }

    /// Ticks until the manager is idle again; false if it never is.
    bool Settle(LevelManager& m) {
        return TickUntil([&] { return m.fullyLoaded(); }, 100);
    }

    // The manager's own "DontDestroyOnLoad" scene is not in this list, so comparing it with a
    // single name proves that the old scene has gone.
    std::vector<std::string> LoadedScenes() const {
        std::vector<std::string> out;
        for (int i = 0; i < SceneManager::sceneCount(); ++i) out.push_back(SceneManager::GetSceneAt(i).name());
        return out;
    }
};

TEST_F(LevelManagerTest, StartUpRegistersSurvivesAndMakesSureTheAdPlacementsExist) {
    LevelManager& m = Boot("Title");
    EXPECT_TRUE(m.fullyLoaded());
    EXPECT_EQ(m.currentSceneName(), "Title");
    EXPECT_EQ(m.gameObject().sceneName(), "DontDestroyOnLoad");
    EXPECT_EQ(game::SingletonBehaviour<LevelManager>::Instance(), &m);  // both lookups give the registered one
    // Boot creates no ADSS, so finding one shows that the manager's start-up made it.
    game::ADSS* ads = game::ADSS::Instance();
    ASSERT_NE(ads, nullptr);
    EXPECT_EQ(ads->gameObject().name(), "ADSS");
    EXPECT_EQ(ads->gameObject().sceneName(), "DontDestroyOnLoad");
    EXPECT_EQ(FindObjectsOfType<game::ADSS>().size(), 1u);
}

// The index is the starting scene's first position in Levels, or 0 if it is not listed. Title
// therefore counts as level 0, and the next level is Level1, not Level0. In the third case Level1
// stands at 1 and 3; the first match leads to Level2, where the last would lead to Level3.
TEST_F(LevelManagerTest, TheStartingSceneChoosesTheCurrentLevel) {
    struct Case {
        const char* start;
        std::vector<std::string> levels;
        int level;         // after start-up
        const char* next;  // what LoadNextLevel loads
    };
    for (const Case& c : {
             Case{"Level2", {"Level0", "Level1", "Level2", "Level3"}, 2, "Level3"},
             Case{"Title", {"Level0", "Level1", "Level2", "Level3"}, 0, "Level1"},
             Case{"Level1", {"Level0", "Level1", "Level2", "Level1", "Level3"}, 1, "Level2"},  // first occurrence
         }) {
        LevelManager& m = Boot(c.start, c.levels);
        EXPECT_EQ(m.currentLevel(), c.level) << c.start;
        m.LoadNextLevel();
        ASSERT_TRUE(Settle(m)) << c.start;
        EXPECT_EQ(m.currentLevel(), c.level + 1) << c.start;
        EXPECT_EQ(LoadedScenes(), std::vector<std::string>{c.next}) << c.start;
        // Left alive, this manager would stay registered and the one in the next case would remove
        // itself.
        DestroyImmediate(m.gameObject());  // the next case starts a new run
    }
    // From the same unlisted scene, LoadFirstLevel loads entry 0 itself, where LoadNextLevel went
    // on to entry 1.
    LevelManager& m = Boot("Title");
    m.LoadFirstLevel();
    ASSERT_TRUE(Settle(m));
    EXPECT_EQ(LoadedScenes(), std::vector<std::string>{"Level0"});
    EXPECT_EQ(m.currentLevel(), 0);
}

TEST_F(LevelManagerTest, ALoadBringsTheNewSceneInBesideTheOldThenUnloadsTheOld) {
    // Spreads a load over several frames, so the states between request and finish can be
    // observed.
    SceneManager::loadFrames(3);
    LevelManager& m = Boot("Title");
    struct Seen {
        bool fullyLoaded;
        std::string current;
        bool newIn, oldIn;
    };
    std::vector<Seen> atLoaded;
    // Takes a snapshot inside the event, since the manager's state changes again before the frame
    // ends.
    m.OnLevelLoaded.Add([&] {
        atLoaded.push_back({m.fullyLoaded(), m.currentSceneName(), Loaded("Level0"), Loaded("Title")});
    });

    m.Invoke("LoadFirstLevel", 0);  // as a button would, by name, inside a frame
    Tick();
    EXPECT_FALSE(m.fullyLoaded());  // false in the frame of the call
    EXPECT_FALSE(Loaded("Level0"));
    int titleGoneFrame = -1, loadedFrame = -1;
    bool bothLoadedOnce = false;
    // Records the first frame in which Title is gone and the first in which the manager is idle.
    // The limit of 30 ends the loop if the load never finishes.
    for (int i = 0; i < 30 && loadedFrame < 0; ++i) {
        Tick();
        bothLoadedOnce = bothLoadedOnce || (Loaded("Level0") && Loaded("Title"));
        if (titleGoneFrame < 0 && !Loaded("Title")) titleGoneFrame = Time::frameCount();
        if (m.fullyLoaded()) loadedFrame = Time::frameCount();
    }
    EXPECT_TRUE(bothLoadedOnce);             // additive: the old scene stays until the new one is in
    EXPECT_EQ(loadedFrame, titleGoneFrame);  // true in the same frame in which the unload finished
    // The event comes after the old scene is unloaded but before the manager takes on the new
    // name. A listener that reads currentSceneName still gets "Title", and fullyLoaded is still
    // false.
    ASSERT_EQ(atLoaded.size(), 1u);
    EXPECT_FALSE(atLoaded[0].fullyLoaded);
    EXPECT_EQ(atLoaded[0].current, "Title");
    EXPECT_TRUE(atLoaded[0].newIn);
    EXPECT_FALSE(atLoaded[0].oldIn);
    EXPECT_EQ(m.currentSceneName(), "Level0");
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Level0");
    EXPECT_EQ(InfoLines("finished"), (std::vector<std::string>{"finished load", "finished unload"}));
    EXPECT_EQ(Errors(), 0);
}

TEST_F(LevelManagerTest, DeathResetsTheRunAndReliveReloadsTheLevelOfDeath) {
    LevelManager& m = Boot("Level1");
    std::vector<std::string> atReset;
    // Notes which scenes are in at the moment of the reset, to show that it comes before the level
    // is taken away.
    m.OnReset.Add([&] {
        atReset.push_back(std::string(Loaded("Level1") ? "level in" : "level out") +
                          (Loaded("Death") ? ", death in" : ""));
    });
    m.LoadDeathScreen();
    EXPECT_EQ(atReset, std::vector<std::string>{"level in"});  // fired at once, the old level still whole
    EXPECT_FALSE(m.fullyLoaded());
    ASSERT_TRUE(Settle(m));
    EXPECT_EQ(LoadedScenes(), std::vector<std::string>{"Death"});
    // The death screen does not change the index, which is how LoadCurrentLevel finds its way back
    // to Level1.
    EXPECT_EQ(m.currentLevel(), 1);

    m.LoadCurrentLevel();
    ASSERT_TRUE(Settle(m));
    EXPECT_EQ(LoadedScenes(), std::vector<std::string>{"Level1"});  // the death screen was the one unloaded
    EXPECT_EQ(m.currentSceneName(), "Level1");

    // The two loads run in sequence: End replaces Level1, then Menu replaces End. Neither screen
    // is in Levels, so the index stays at 1.
    for (auto [op, scene] : {std::pair<void (LevelManager::*)(), const char*>{&LevelManager::LoadEndScreen, "End"},
                             {&LevelManager::LoadMainMenu, "Menu"}}) {
        (m.*op)();
        ASSERT_TRUE(Settle(m)) << scene;
        EXPECT_EQ(LoadedScenes(), std::vector<std::string>{scene});
        EXPECT_EQ(m.currentLevel(), 1) << scene;
    }
    EXPECT_EQ(atReset.size(), 2u);  // death and end screen, not the main menu
    EXPECT_EQ(Errors(), 0);
}

// Level 2 is named "Missing", which no scene in the build has. The failure is known within the
// call: without a tick, the manager is idle again and the index is still 1.
TEST_F(LevelManagerTest, ASceneThatCannotLoadKeepsTheCurrentLevel) {
    LevelManager& m = Boot("Level1", {"Level0", "Level1", "Missing", "Level3"});
    int loadedEvents = 0, resets = 0;
    m.OnLevelLoaded.Add([&] { ++loadedEvents; });
    m.OnReset.Add([&] { ++resets; });

    m.LoadNextLevel();
    EXPECT_TRUE(m.fullyLoaded());
    EXPECT_EQ(m.currentLevel(), 1);
    EXPECT_TRUE(log().Contains(
        "LevelManager on 'LevelManager': scene 'Missing' could not be loaded; staying in 'Level1'", LogType::Error));
    m.deathScreenSceneName = "Nowhere";
    m.LoadDeathScreen();  // nothing to go to: the run is not over
    // Gives a delayed load or reset time to show up before the checks that nothing happened.
    Ticks(5);
    EXPECT_TRUE(m.fullyLoaded());
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(loadedEvents, 0);
    EXPECT_EQ(LoadedScenes(), std::vector<std::string>{"Level1"});
    EXPECT_EQ(m.currentSceneName(), "Level1");
    EXPECT_TRUE(InfoLines("finished").empty());

    // The manager still works afterwards.
    m.LoadCurrentLevel();
    // Reloading the level the manager is already in counts as a full load, so the event fires
    // once.
    ASSERT_TRUE(Settle(m));
    EXPECT_EQ(loadedEvents, 1);
}

TEST_F(LevelManagerTest, AFailedUnloadIsLoggedAndTheNewLevelStillTakesOver) {
    LevelManager& m = Boot("Level0");
    int loadedEvents = 0;
    m.OnLevelLoaded.Add([&] { ++loadedEvents; });
    // Unloads the level without telling the manager, which still takes Level0 for its current
    // scene and will try to unload it.
    SceneManager::UnloadSceneAsync("Level0");  // something else took the old level away first
    Tick();
    ASSERT_FALSE(Loaded("Level0"));

    m.LoadNextLevel();
    ASSERT_TRUE(Settle(m));
    EXPECT_TRUE(log().Contains("LevelManager on 'LevelManager': scene 'Level0' could not be unloaded", LogType::Error));
    // There is no "finished unload" line, yet the event fires and the name and index move on, so a
    // failed unload does not block the change of level.
    EXPECT_EQ(InfoLines("finished"), std::vector<std::string>{"finished load"});
    EXPECT_EQ(loadedEvents, 1);
    EXPECT_EQ(m.currentSceneName(), "Level1");
    EXPECT_EQ(m.currentLevel(), 1);

    // Not retried: the next load unloads only the scene it replaces.
    m.LoadNextLevel();
    ASSERT_TRUE(Settle(m));
    EXPECT_EQ(LoadedScenes(), std::vector<std::string>{"Level2"});
    EXPECT_EQ(loadedEvents, 2);
}

// With four entries the valid indexes are 0 to 3, so the step from 3 to 4 is rejected before any
// load starts and the index stays.
TEST_F(LevelManagerTest, LoadNextLevelAtTheLastEntryLoadsNothing) {
    LevelManager& m = Boot("Level3");
    ASSERT_EQ(m.currentLevel(), 3);
    m.LoadNextLevel();
    EXPECT_TRUE(m.fullyLoaded());
    EXPECT_EQ(m.currentLevel(), 3);
    EXPECT_TRUE(log().Contains("LoadNextLevel needs level 4 but Levels has 4 entries", LogType::Error));
    Ticks(5);
    EXPECT_EQ(LoadedScenes(), std::vector<std::string>{"Level3"});

    DestroyImmediate(m.gameObject());
    // An empty list has no entry 0 either, so even the first level is refused, with an error and
    // no load.
    LevelManager& empty = Boot("Title", {});
    empty.LoadFirstLevel();
    EXPECT_TRUE(empty.fullyLoaded());
    EXPECT_TRUE(log().Contains("LoadFirstLevel needs level 0 but Levels has 0 entries", LogType::Error));
}

// While one load runs, further requests are dropped with a warning. A refused LoadNextLevel must
// not advance the index, and a refused LoadDeathScreen must not fire OnReset.
TEST_F(LevelManagerTest, ALoadRequestedDuringALoadIsRefusedAndTheFirstCompletes) {
    SceneManager::loadFrames(2);
    LevelManager& m = Boot("Title");
    int resets = 0;
    m.OnReset.Add([&] { ++resets; });
    m.LoadFirstLevel();
    Tick();
    m.LoadNextLevel();
    m.LoadDeathScreen();
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(m.currentLevel(), 0);
    EXPECT_TRUE(log().Contains(
        "LevelManager on 'LevelManager': LoadNextLevel refused: the load of 'Level0' is still in progress",
        LogType::Warning));
    // One warning for each of the two refused calls.
    EXPECT_EQ(log().Count("refused", LogType::Warning), 2);
    ASSERT_TRUE(Settle(m));
    // The extra frames show that the refused loads were not queued to run after the first.
    Ticks(10);
    EXPECT_EQ(LoadedScenes(), std::vector<std::string>{"Level0"});
    EXPECT_EQ(m.currentLevel(), 0);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(LevelManagerTest, ASecondManagerRemovesItselfAndTheFirstStaysRegistered) {
    LevelManager& first = Boot("Title");
    first.LoadFirstLevel();
    ASSERT_TRUE(Settle(first));
    // Boot's builder for Title runs again and creates a second manager beside the surviving one.
    // It must neither replace the first nor leave a second ADSS behind.
    SceneManager::LoadSceneAsync("Title", LoadSceneMode::Additive);  // the title scene again, with its manager
    Ticks(3);
    EXPECT_EQ(LevelManager::Instance(), &first);
    EXPECT_EQ(FindObjectsOfType<LevelManager>().size(), 1u);
    EXPECT_TRUE(first.fullyLoaded());
    EXPECT_EQ(FindObjectsOfType<game::ADSS>().size(), 1u);
}

// The load is carried by a routine on the manager's object, and deactivating the object ends it.
// The manager must then count as idle, or each later request would be refused as if the load were
// still running.
TEST_F(LevelManagerTest, AManagerWhoseRoutineIsCutShortTakesLoadsAgain) {
    SceneManager::loadFrames(3);
    LevelManager& m = Boot("Title");
    m.LoadFirstLevel();
    m.gameObject().SetActive(false);  // stops its routines midway
    EXPECT_TRUE(m.fullyLoaded());
    m.gameObject().SetActive(true);
    // Allows well over the three frames of the interrupted load to pass before the next request.
    Ticks(10);
    m.LoadNextLevel();
    ASSERT_TRUE(Settle(m));
    // The index is still 0 after the interrupted load, so the next level is Level1. Just its
    // presence is checked, not which other scenes are loaded.
    EXPECT_TRUE(Loaded("Level1"));
}

}  // namespace
