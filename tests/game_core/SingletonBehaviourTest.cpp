/*
 * Tests a base class that keeps one registered component per type, together with the reseter that
 * builds on it. Instance returns the registered component, otherwise an active one found in the
 * scenes, and otherwise creates an object named after the type. Waking a component registers it
 * and makes it persistent, while a second one removes itself at the end of the frame. That delay
 * is why many tests tick before checking what is left. The reseter adds one rule: even a duplicate
 * resets its list before it goes.
 */
#include <memory>
#include <string>
#include <vector>

#include "game/core/Counter.h"
#include "game/core/GameUIManager.h"
#include "game/core/SOReseter.h"
#include "game/core/SingletonBehaviour.h"

#include "EngineTest.h"

using namespace engine;
using namespace game;

namespace {

class JoyUI : public SingletonBehaviour<JoyUI> {
    ENGINE_TYPE(JoyUI)
public:
    int awakeBodies = 0;  // how often the part after the base step ran
    void Awake() override {
        // An override has to call the base step itself, because registration, persistence and the
        // removal of duplicates hang on it.
        SingletonBehaviour<JoyUI>::Awake();
        ++awakeBodies;
    }
};

// A global component that does not derive from the base: only the lookup applies.
class PlainManager : public Behaviour {
    ENGINE_TYPE(PlainManager)
};

// The unnamed namespace keeps this apart from the helper of the same name in the scene helpers
// test.
int CountNamed(std::string_view name) {
    int n = 0;
    ForEachSceneObject([&](SceneObject& o) {
        if (o.name() == name) ++n;
        return true;
    });
    return n;
}

class RecordingAsset : public Resetable {
public:
    // In the initialiser, the outer label is the member and the inner one the parameter, which is
    // empty after the move. The trace is held by reference, so the caller's vector has to outlive
    // the asset.
    RecordingAsset(std::string label, std::vector<std::string>& trace) : label(std::move(label)), trace(trace) {}
    void ResetState() override { trace.push_back(label); }
    std::string label;
    std::vector<std::string>& trace;
};

using SingletonBehaviourTest = testing_support::EngineTest;

TEST_F(SingletonBehaviourTest, InstanceWithNothingInTheScenesCreatesAPersistentObjectNamedAfterTheType) {
    JoyUI* joy = SingletonBehaviour<JoyUI>::Instance();
    ASSERT_NE(joy, nullptr);
    EXPECT_EQ(joy->gameObject().name(), "JoyUI");
    EXPECT_EQ(joy->gameObject().sceneName(), "DontDestroyOnLoad");
    // Creation through Instance wakes the component once, including the derived part.
    EXPECT_EQ(joy->awakeBodies, 1);
    EXPECT_EQ(SingletonBehaviour<JoyUI>::Instance(), joy);
    EXPECT_EQ(JoyUI::Instance(), joy);
    EXPECT_EQ(CountNamed("JoyUI"), 1);
}

TEST_F(SingletonBehaviourTest, InstanceFindsAnActiveComponentAlreadyInTheScene) {
    auto* existing = Make("panel").AddComponent<PlainManager>();
    Make("inactive").SetActive(false);
    EXPECT_EQ(SingletonBehaviour<PlainManager>::Instance(), existing);
    // No object with the type's name exists, so the lookup used the component on the panel and
    // created nothing.
    EXPECT_EQ(CountNamed("PlainManager"), 0);
}

TEST_F(SingletonBehaviourTest, InstanceOfAPlainTypeCreatesOneAndLeavesItsPersistenceAlone) {
    auto* inactive = Make("sleeping").AddComponent<PlainManager>();
    inactive->gameObject().SetActive(false);  // inactive components are not found
    PlainManager* made = SingletonBehaviour<PlainManager>::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, inactive);
    EXPECT_EQ(made->gameObject().name(), "PlainManager");
    // PlainManager does not inherit the base's Awake, and the lookup does not add persistence on
    // its own, so the new object stays in the ordinary scene.
    EXPECT_NE(made->gameObject().sceneName(), "DontDestroyOnLoad");
    EXPECT_EQ(SingletonBehaviour<PlainManager>::Instance(), made);
}

TEST_F(SingletonBehaviourTest, SecondComponentDestroysItsOwnObjectAndTheFirstStaysRegistered) {
    auto* first = Make("first").AddComponent<JoyUI>();
    auto& second = Make("second");
    second.AddComponent<JoyUI>();
    // The duplicate's object is destroyed only at the end of the frame, so a Ref is taken now and
    // tested after the tick.
    Ref<SceneObject> secondRef(second);
    EXPECT_TRUE(first->IsRegisteredInstance());
    EXPECT_EQ(JoyUI::Instance(), first);
    Tick();
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(JoyUI::Instance(), first);
    EXPECT_EQ(first->gameObject().sceneName(), "DontDestroyOnLoad");
}

TEST_F(SingletonBehaviourTest, DuplicateOnTheSameObjectRemovesOnlyItself) {
    auto& obj = Make("ui");
    auto* first = obj.AddComponent<JoyUI>();
    // Destroying the whole object, as in the test above, would take the first component with it.
    // The duplicate therefore has to remove only itself when the two share an object.
    obj.AddComponent<JoyUI>();
    Tick();
    Ref<JoyUI> firstRef(first);
    ASSERT_TRUE(firstRef);
    EXPECT_EQ(obj.GetComponents<JoyUI>().size(), 1u);
    EXPECT_EQ(JoyUI::Instance(), first);
}

TEST_F(SingletonBehaviourTest, DestroyedInstanceIsReplacedOnTheNextLookup) {
    JoyUI* first = JoyUI::Instance();
    DestroyImmediate(first->gameObject());
    // The registration of a destroyed component must not be returned, so this lookup creates a
    // replacement.
    JoyUI* second = JoyUI::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(CountNamed("JoyUI"), 1);
    EXPECT_TRUE(second->IsRegisteredInstance());
}

TEST_F(SingletonBehaviourTest, SuccessorMadeInTheFrameTheOldOneIsDestroyedSurvives) {
    auto* old = Make("old").AddComponent<JoyUI>();
    // The old object still exists until the end of the frame when its successor wakes. If it still
    // counted as the instance, the successor would be taken for a duplicate and the tick would
    // leave neither.
    Destroy(old->gameObject());
    auto* successor = Make("new").AddComponent<JoyUI>();
    Ref<JoyUI> successorRef(successor);
    Tick();
    ASSERT_TRUE(successorRef);
    EXPECT_EQ(JoyUI::Instance(), successor);
}

TEST_F(SingletonBehaviourTest, InstanceSurvivesASceneChange) {
    SceneManager::AddToBuild("first", [](Scene) { SceneObject::Create("root").AddComponent<JoyUI>(); });
    SceneManager::AddToBuild("second", [](Scene) { SceneObject::Create("other"); });
    SceneManager::LoadScene("first");
    JoyUI* joy = JoyUI::Instance();
    ASSERT_NE(joy, nullptr);
    // The name shows that the component from the scene was used and not one created by the lookup.
    EXPECT_EQ(joy->gameObject().name(), "root");
    Ref<JoyUI> ref(joy);
    SceneManager::LoadScene("second");
    Tick();
    EXPECT_TRUE(ref);
    EXPECT_EQ(JoyUI::Instance(), joy);
}

TEST_F(SingletonBehaviourTest, InstanceOnAChildObjectSurvivesOnlyWithAKeptRoot) {
    // Under a root that is not kept, the engine's warning says the child will not survive;
    // under a kept root (the interface root) the child is kept already and nothing is said.
    for (bool keptRoot : {false, true}) {
        log().Clear();
        auto& root = Make(keptRoot ? "kept canvas" : "canvas");
        if (keptRoot) DontDestroyOnLoad(root);
        auto* joy = Make("panel", &root.transform()).AddComponent<JoyUI>();
        EXPECT_TRUE(joy->IsRegisteredInstance()) << keptRoot;
        // Compares two truth values: the panel is in the persistent scene exactly when its root
        // was put there.
        EXPECT_EQ(joy->gameObject().sceneName() == "DontDestroyOnLoad", keptRoot);
        EXPECT_EQ(log().Count("only works for root objects", LogType::Warning), keptRoot ? 0 : 1) << keptRoot;
        // Removes this pass's JoyUI at once, so the next pass starts without a registered instance
        // and its component is not treated as a duplicate.
        DestroyImmediate(&root);
    }
}

TEST_F(SingletonBehaviourTest, GameUIManagerIsItsOwnSingleInstance) {
    auto* ui = Make("Canvas").AddComponent<GameUIManager>();
    EXPECT_EQ(GameUIManager::Instance(), ui);
    EXPECT_EQ(ui->TypeName(), "GameUIManager");
    // A single instance of one type does not stand in for another.
    EXPECT_NE(static_cast<Component*>(JoyUI::Instance()), static_cast<Component*>(ui));
}

TEST_F(SingletonBehaviourTest, ReseterResetsItsListInOrderSkippingEmptyEntries) {
    std::vector<std::string> trace;
    auto a = std::make_shared<RecordingAsset>("a", trace);
    auto b = std::make_shared<RecordingAsset>("b", trace);
    // The list is filled before the component wakes, because waking is what resets it. The same
    // asset is listed twice and is reset twice, and the null entry is passed over.
    MakeWith<SOReseter>("reseter", [&](SOReseter& r) { r.resetables = {a, nullptr, b, a}; });
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "b", "a"}));
    EXPECT_EQ(Errors(), 0);
}

TEST_F(SingletonBehaviourTest, DuplicateReseterStillResetsItsListBeforeItGoes) {
    std::vector<std::string> trace;
    auto first = std::make_shared<RecordingAsset>("first", trace);
    auto later = std::make_shared<RecordingAsset>("later", trace);
    auto& original = MakeWith<SOReseter>("reseter", [&](SOReseter& r) { r.resetables = {first}; });
    auto& duplicate = MakeWith<SOReseter>("reseter 2", [&](SOReseter& r) { r.resetables = {later}; });
    Ref<SceneObject> duplicateObj(duplicate.gameObject());
    // Both resets are recorded before any tick, so the duplicate did its work on waking, while its
    // own object still existed.
    EXPECT_EQ(trace, (std::vector<std::string>{"first", "later"}));
    Tick();
    EXPECT_FALSE(duplicateObj);
    EXPECT_EQ(SOReseter::Instance(), &original);
}

TEST_F(SingletonBehaviourTest, ReseterInALoadedSceneResetsSharedValues) {
    auto counter = std::make_shared<Counter>(0);
    // The builder captures the shared pointer by value, so it holds the counter for as long as the
    // builder is kept.
    SceneManager::AddToBuild("level", [counter](Scene) {
        // The list is assigned after AddComponent returns, so this relies on objects made in a
        // scene builder waking only after the builder has filled them in.
        SceneObject::Create("reseter").AddComponent<SOReseter>()->resetables = {counter};
    });
    counter->Iterate();
    counter->Iterate();
    // The count stands at 2 before this load and at 1 before the second, so each zero below must
    // come from a reset.
    SceneManager::LoadScene("level");
    EXPECT_EQ(counter->Iteration(), 0);
    counter->Iterate();
    SceneManager::LoadScene("level");  // the persistent reseter stays; the new one resets and goes
    EXPECT_EQ(counter->Iteration(), 0);
    // The second reseter is still waiting to be destroyed, so the count of one holds only after a
    // frame has passed.
    Tick();
    EXPECT_EQ(FindObjectsOfType<SOReseter>().size(), 1u);
}

}  // namespace
