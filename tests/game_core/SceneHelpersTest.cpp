/*
 * Tests helpers that create a component on demand, search a hierarchy by name, read the selected
 * interface object and keep objects alive across scene loads. Creation and persistence are judged
 * by the scene name an object reports and by counting objects with a given name. The search tests
 * use their own fixture, which builds a small tree with a repeated name so that the order of the
 * search shows in the result. Persistence takes hold on an object's first frame, so those tests
 * tick before they check it.
 */
#include <string>

#include "engine/ui/EventSystem.h"
#include "game/core/CreateMonoGO.h"
#include "game/core/DontDestroy.h"
#include "game/core/PersistentObject.h"
#include "game/core/ReadOnlyAttribute.h"

#include "EngineTest.h"

using namespace engine;
using namespace game;

namespace {

// Counts its wake-ups, so a test can show that Create wakes the component exactly once.
class ADSS : public Behaviour {
    ENGINE_TYPE(ADSS)
public:
    int awakes = 0;
    void Awake() override { ++awakes; }
};

class Marker : public Behaviour {
    ENGINE_TYPE(Marker)
};

int CountNamed(std::string_view name) {
    int n = 0;
    ForEachSceneObject([&](SceneObject& o) {
        if (o.name() == name) ++n;
        // Returning true keeps the walk going. Stopping at the first match would hide duplicates,
        // which are what the callers look for.
        return true;
    });
    return n;
}

using SceneHelpersTest = testing_support::EngineTest;

TEST_F(SceneHelpersTest, CreateMakesOnePersistentObjectNamedAfterTheType) {
    ADSS* made = CreateMonoGO::Create<ADSS>();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject().name(), "ADSS");
    EXPECT_EQ(made->gameObject().sceneName(), "DontDestroyOnLoad");
    EXPECT_EQ(made->awakes, 1);
    // The second call must find the first result instead of making another object.
    EXPECT_EQ(CreateMonoGO::Create<ADSS>(), made);
    EXPECT_EQ(CountNamed("ADSS"), 1);
}

TEST_F(SceneHelpersTest, CreateLeavesAnExistingComponentAlone) {
    // The object's name differs from the type's, so finding it proves that the lookup goes by
    // component type. A count of zero for the type's name then shows that nothing new was made.
    auto* existing = Make("ads").AddComponent<ADSS>();
    EXPECT_EQ(CreateMonoGO::Create<ADSS>(), existing);
    EXPECT_EQ(CountNamed("ADSS"), 0);
    EXPECT_NE(existing->gameObject().sceneName(), "DontDestroyOnLoad");
}

class FindChildTest : public testing_support::EngineTest {
protected:
    // ui
    // ├── Panel_Menu
    // │   └── Panel_Hint (deep)
    // │       └── Label
    // ├── Button_Space (inactive)
    // └── Panel_Hint (direct)
    SceneObject* ui = nullptr;
    SceneObject* deepHint = nullptr;
    SceneObject* directHint = nullptr;
    void SetUp() override {
        // The override replaces the base SetUp, so it is called by hand before any object is made.
        EngineTest::SetUp();
        ui = &Make("ui");
        auto& menu = Make("Panel_Menu", &ui->transform());
        deepHint = &Make("Panel_Hint", &menu.transform());
        Make("Label", &deepHint->transform()).AddComponent<Marker>();
        // Inactive on purpose: the search is expected to find switched-off children too.
        Make("Button_Space", &ui->transform()).SetActive(false);
        // Made last, so a plain depth-first walk would reach the deeper Panel_Hint first. Only a
        // search that checks all direct children before descending returns this one.
        directHint = &Make("Panel_Hint", &ui->transform());
    }
};

TEST_F(FindChildTest, SearchesChildrenFirstThenDepthFirst) {
    struct Case {
        const char* name;
        const char* parent;  // name of the expected hit's parent, or nullptr for no hit
    };
    // A name with a slash is followed as a path, which is how the deeper Panel_Hint can be reached
    // although a direct child shares its name. The starting object does not match its own name,
    // and an empty name finds nothing.
    for (auto [name, parent] : {Case{"Panel_Hint", "ui"}, Case{"Label", "Panel_Hint"}, Case{"Button_Space", "ui"},
                                Case{"Panel_Menu/Panel_Hint", "Panel_Menu"}, Case{"Missing", nullptr},
                                Case{"ui", nullptr}, Case{"", nullptr}}) {
        Transform* hit = CreateMonoGO::FindChild(&ui->transform(), name);
        if (!parent) {
            EXPECT_EQ(hit, nullptr) << name;
            continue;
        }
        ASSERT_NE(hit, nullptr) << name;
        EXPECT_EQ(hit->parent()->gameObject().name(), parent) << name;
    }
    // The table compares only the parent's name, so this pins down the exact object.
    EXPECT_EQ(CreateMonoGO::FindChild(&ui->transform(), "Panel_Hint"), &directHint->transform());
}

TEST_F(FindChildTest, GrandchildIsFoundWhenNoChildHasTheName) {
    Transform* menu = CreateMonoGO::FindChild(&ui->transform(), "Panel_Menu");
    ASSERT_NE(menu, nullptr);
    // Removed at once, so the next search already has to go down a level for the same name.
    DestroyImmediate(directHint);
    EXPECT_EQ(CreateMonoGO::FindChild(&ui->transform(), "Panel_Hint"), &deepHint->transform());
}

TEST_F(FindChildTest, TypedSearchGivesTheComponentOnTheHit) {
    EXPECT_NE(CreateMonoGO::FindChild<Marker>(&ui->transform(), "Label"), nullptr);
    // The name is found, but the object hit carries no Marker. The typed search gives null instead
    // of looking further for one that does.
    EXPECT_EQ(CreateMonoGO::FindChild<Marker>(&ui->transform(), "Panel_Hint"), nullptr);
    EXPECT_EQ(CreateMonoGO::FindChild<Marker>(&ui->transform(), "Missing"), nullptr);
    // A null starting point is accepted and counts as no hit, in both forms of the search.
    EXPECT_EQ(CreateMonoGO::FindChild<Marker>(nullptr, "Label"), nullptr);
    EXPECT_EQ(CreateMonoGO::FindChild(nullptr, "Label"), nullptr);
}

TEST_F(SceneHelpersTest, SelectedObjectNameOrEmptyWhenNothingIsSelected) {
    EXPECT_EQ(CreateMonoGO::EventSystemCurrentObj(), "");
    auto& button = Make("Button_E");
    EventSystem::current()->SetSelectedGameObject(&button);
    EXPECT_EQ(CreateMonoGO::EventSystemCurrentObj(), "Button_E");
    DestroyImmediate(button);  // a selection that died reads as none
    EXPECT_EQ(CreateMonoGO::EventSystemCurrentObj(), "");
    EventSystem::current()->SetSelectedGameObject(nullptr);
    EXPECT_EQ(CreateMonoGO::EventSystemCurrentObj(), "");
}

TEST_F(SceneHelpersTest, PersistentObjectSurvivesSceneChangesFromItsFirstFrame) {
    auto& keeper = MakeWith<PersistentObject>("keeper");
    EXPECT_NE(keeper.gameObject().sceneName(), "DontDestroyOnLoad");  // not before its first frame
    Tick();
    EXPECT_EQ(keeper.gameObject().sceneName(), "DontDestroyOnLoad");
    // Taken before the scene change, so it can report whether the component outlived the load.
    Ref<PersistentObject> ref(keeper);
    SceneManager::AddToBuild("next", [](Scene) {});
    SceneManager::LoadScene("next");
    Tick();
    EXPECT_TRUE(ref);
}

TEST_F(SceneHelpersTest, DontDestroyLiftsAChildToTheRootKeepingItsPose) {
    auto& parent = Make("holder");
    parent.transform().position(Vector3(1, 2, 3));
    auto& child = Make("music", &parent.transform());
    child.transform().localPosition(Vector3(0, 0, 5));
    child.AddComponent<DontDestroy>();
    Tick();
    EXPECT_EQ(child.transform().parent(), nullptr);
    EXPECT_EQ(child.sceneName(), "DontDestroyOnLoad");
    Vector3 p = child.transform().position();
    // The parent is neither rotated nor scaled, so the world position is the sum (1, 2, 3) + (0,
    // 0, 5) = (1, 2, 8). Detaching must keep that result, not the local (0, 0, 5).
    EXPECT_FLOAT_EQ(p.x, 1);
    EXPECT_FLOAT_EQ(p.y, 2);
    EXPECT_FLOAT_EQ(p.z, 8);
    EXPECT_EQ(parent.transform().childCount(), 0);
    // The child is lifted to the root before it is made persistent, so the engine has no reason to
    // warn about a non-root object.
    EXPECT_EQ(log().Count(LogType::Warning), 0);
}

TEST_F(SceneHelpersTest, PersistentObjectOnAChildWarnsAndStaysWithItsRoot) {
    auto& parent = Make("holder");
    auto& child = Make("music", &parent.transform());
    child.AddComponent<PersistentObject>();
    Tick();
    // Unlike DontDestroy, this component does not detach its object, so the engine's request for a
    // root object shows up as one warning.
    EXPECT_EQ(child.transform().parent(), &parent.transform());
    EXPECT_EQ(log().Count(LogType::Warning), 1);
}

// The marker is a plain empty type: it costs nothing beside the field it documents.
struct Shown {
    // An empty member normally still takes at least one byte, and the alignment of the int after
    // it would then enlarge the struct. The attribute lets both share an address, which the size
    // check below relies on.
    [[no_unique_address]] ReadOnlyAttribute readOnly;
    int value = 0;
};
static_assert(std::is_empty_v<ReadOnlyAttribute>);
static_assert(sizeof(Shown) == sizeof(int));

}  // namespace
