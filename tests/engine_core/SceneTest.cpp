/*
 * Exercises scene loading and unloading, object lookup and prefab copies through the engine's
 * static calls. SetUp registers two scenes as builder functions, and the objects those create
 * carry a Marker with a known number. Tests then load a scene by name, advance frames with Tick
 * and read scene state and Marker values back. An asynchronous load or unload that can succeed
 * must be ticked before its result is checked, while a failed one is done at once.
 */
#include <string>
#include <vector>

#include "EngineTest.h"

using namespace engine;

namespace {

// Awake copies value into awokenWith, so a test can tell whether the builder had filled the field
// by the time Awake ran. The builders here set 1, 2, 3 and 9, so a remaining -1 means Awake has
// not run.
class Marker : public Behaviour {
    ENGINE_TYPE(Marker)
public:
    int value = 0;
    int awokenWith = -1;
    void Awake() override { awokenWith = value; }
};

class SceneTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SceneManager::AddToBuild("Menu", [](Scene) {
            auto& o = SceneObject::Create("MenuRoot");
            o.AddComponent<Marker>()->value = 1;
        });
        // Three objects, two of them roots, and two Markers: the counts and the order checked in
        // the lookup test depend on this layout.
        SceneManager::AddToBuild("Level1", [](Scene) {
            auto& root = SceneObject::Create("LevelRoot");
            SceneObject::Create("Inner", &root.transform()).AddComponent<Marker>()->value = 2;
            auto& hidden = SceneObject::Create("Hidden");
            hidden.AddComponent<Marker>()->value = 3;
            // Switched off while the scene is still being built, so Awake does not run on this
            // Marker and awokenWith stays -1.
            hidden.SetActive(false);
        });
    }
};

TEST_F(SceneTest, AsyncLoadTakesTheConfiguredFramesAndWakesWithBuiltFields) {
    SceneManager::loadFrames(3);
    std::vector<std::string> loaded;
    SceneManager::sceneLoaded().Add([&](Scene s, LoadSceneMode) { loaded.push_back(s.name()); });
    auto op = SceneManager::LoadSceneAsync("Menu");
    // Two of the three configured frames: progress has begun, but the operation must not be done
    // until the third.
    Ticks(2);
    EXPECT_FALSE(op->isDone());
    EXPECT_GT(op->progress(), 0.0f);
    Tick();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(loaded, (std::vector<std::string>{"Menu"}));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu");
    EXPECT_TRUE(SceneManager::GetActiveScene().isLoaded());
    auto* marker = FindObjectOfType<Marker>();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->awokenWith, 1);  // Awake saw the builder's value
}

TEST_F(SceneTest, AdditiveLoadThenUnloadKeepsPersistentObjects) {
    SceneManager::LoadScene("Menu");
    auto& keeper = Make("Keeper");
    DontDestroyOnLoad(keeper);
    Ref<SceneObject> keep(keeper);
    // A Ref turns false once its object is destroyed, so it can still be tested after the unload,
    // when a raw pointer would dangle.
    Ref<Marker> menuMarker(FindObjectOfType<Marker>());

    auto load = SceneManager::LoadSceneAsync("Level1", LoadSceneMode::Additive);
    Tick();
    EXPECT_TRUE(load->isDone());
    // Menu and Level1; the scene that holds the persistent keeper is not counted.
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu");  // additive keeps the active scene

    // Menu is the active scene here, so unloading it also has to hand the active role to Level1.
    auto unload = SceneManager::UnloadSceneAsync("Menu");
    Tick();
    EXPECT_TRUE(unload->isDone());
    EXPECT_FALSE(menuMarker);
    EXPECT_TRUE(keep);
    EXPECT_EQ(keep->sceneName(), "DontDestroyOnLoad");
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Level1");

    // A single load replaces every scene but the persistent one.
    SceneManager::LoadSceneAsync("Menu");
    Tick();
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_TRUE(keep);
}

TEST_F(SceneTest, UnknownScenesFailClearlyAndChangeNothing) {
    SceneManager::LoadScene("Menu");
    auto op = SceneManager::LoadSceneAsync("Nowhere");
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());
    EXPECT_TRUE(log().Contains("Scene 'Nowhere' couldn't be loaded", LogType::Error));
    // SetUp registers only two scenes, so index 7 is out of range.
    EXPECT_TRUE(SceneManager::LoadSceneAsync(7)->failed());
    EXPECT_TRUE(SceneManager::UnloadSceneAsync("Nowhere")->failed());
    // Gives a wrongly queued load a frame in which to take effect before the active scene is
    // checked.
    Tick();
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu");
}

TEST_F(SceneTest, FindAcrossScenesWithAndWithoutInactiveObjects) {
    SceneManager::LoadScene("Level1");
    EXPECT_EQ(FindObjectsOfType<Marker>().size(), 1u);
    auto all = FindObjectsOfType<Marker>(true);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->value, 2);        // hierarchy order
    EXPECT_EQ(all[1]->awokenWith, -1);  // never active, never woken
    int visited = 0;
    // The comma expression counts the object and returns true, which lets the walk go on. It
    // reaches LevelRoot, Inner and Hidden, so inactive objects are included, unlike in
    // FindSceneObject below.
    ForEachSceneObject([&](SceneObject&) { return ++visited, true; });
    EXPECT_EQ(visited, 3);
    EXPECT_NE(FindSceneObject("Inner"), nullptr);
    EXPECT_EQ(FindSceneObject("Hidden"), nullptr);
}

TEST_F(SceneTest, PrefabsBuildNamedCopiesUnderAParentOrAtAPose) {
    auto prefab = std::make_shared<Prefab>("Crate", [](SceneObject& root) {
        root.AddComponent<Marker>()->value = 9;
        SceneObject::Create("Lid", &root.transform());
    });
    auto& parent = Make("Shelf");
    parent.transform().position({1, 0, 0});
    SceneObject* a = Instantiate(prefab, &parent.transform());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name(), "Crate(Clone)");
    EXPECT_EQ(a->transform().parent(), &parent.transform());
    // The builder's 9 was in place before Awake, and Awake has already run when Instantiate
    // returns, with no Tick needed.
    EXPECT_EQ(a->GetComponent<Marker>()->awokenWith, 9);
    EXPECT_NE(a->transform().Find("Lid"), nullptr);
    SceneObject* b = Instantiate(prefab, Vector3(0, 2, 0), Euler(0, 90, 0));
    EXPECT_NEAR(b->transform().position().y, 2.0f, 1e-5f);
    EXPECT_NEAR(b->transform().eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(Instantiate(std::shared_ptr<Prefab>()), nullptr);
    EXPECT_TRUE(log().Contains("the prefab is empty", LogType::Error));
}

TEST_F(SceneTest, DontDestroyOnLoadRefusesChildren) {
    auto& parent = Make("p");
    auto& child = Make("c", &parent.transform());
    DontDestroyOnLoad(child);
    EXPECT_TRUE(log().Contains("only works for root objects", LogType::Warning));
    EXPECT_NE(child.sceneName(), "DontDestroyOnLoad");
}

}  // namespace
