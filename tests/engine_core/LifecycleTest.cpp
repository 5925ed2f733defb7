/*
 * Pins down when the engine calls a behaviour's hooks, and in what order. Recorder writes
 * "label.Hook" lines through Trace into the running fixture's vector, and tests compare that
 * vector after creating, ticking, switching or destroying objects. Many tests clear it first to
 * drop the lines from setup. Since labels are part of the lines, it matters whether a label is set
 * before or after Awake runs.
 */
#include <string>
#include <vector>

#include "EngineTest.h"

using namespace engine;

namespace {

// Points at the running fixture's trace, and is null outside a test, when Trace drops its lines.
std::vector<std::string>* g_trace = nullptr;

void Trace(const std::string& s) {
    if (g_trace) g_trace->push_back(s);
}

class Recorder : public Behaviour {
    ENGINE_TYPE(Recorder)
public:
    std::string label = "r";
    void Awake() override { Trace(label + ".Awake"); }
    void OnEnable() override { Trace(label + ".OnEnable"); }
    void Start() override { Trace(label + ".Start"); }
    void Update() override { Trace(label + ".Update"); }
    void LateUpdate() override { Trace(label + ".LateUpdate"); }
    void OnDisable() override { Trace(label + ".OnDisable"); }
    void OnDestroy() override { Trace(label + ".OnDestroy"); }
};

class Spawner : public Behaviour {
    ENGINE_TYPE(Spawner)
public:
    bool spawned = false;
    void Update() override {
        if (spawned) return;
        spawned = true;
        // Holds Awake back until the label is set; without it the first lines would read "r.Awake"
        // and "r.OnEnable".
        BuildScope scope;
        SceneObject::Create("child").AddComponent<Recorder>()->label = "late";
    }
};

class Thrower : public Behaviour {
    ENGINE_TYPE(Thrower)
public:
    void Update() override { throw std::runtime_error("boom"); }
};

class Counter : public Behaviour {
    ENGINE_TYPE(Counter)
public:
    int updates = 0;
    void Update() override { ++updates; }
};

class LifecycleTest : public testing_support::EngineTest {
protected:
    std::vector<std::string> trace;
    void SetUp() override {
        EngineTest::SetUp();
        g_trace = &trace;
    }
    void TearDown() override {
        // Runs while g_trace is still set, so hooks called by the teardown write into a live
        // vector; the pointer is cleared before that vector goes away with the fixture.
        EngineTest::TearDown();
        g_trace = nullptr;
    }
};

TEST_F(LifecycleTest, AwakeAndEnableAtCreationStartBeforeFirstUpdate) {
    // The callback sets the label before Awake, as the first expected line shows.
    auto& r = MakeWith<Recorder>("a", [](Recorder& c) { c.label = "a"; });
    EXPECT_EQ(trace, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    trace.clear();
    Tick();
    EXPECT_EQ(trace, (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate"}));
    EXPECT_TRUE(r.hasStarted());
}

TEST_F(LifecycleTest, ComponentMadeDuringAFrameStartsInTheNextFrame) {
    Make("spawner").AddComponent<Spawner>();
    Tick();
    // Created in Update: woken at once, but no Start or Update this frame.
    EXPECT_EQ(trace, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    trace.clear();
    Tick();
    EXPECT_EQ(trace, (std::vector<std::string>{"late.Start", "late.Update", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivation) {
    auto& obj = Make("x");
    obj.SetActive(false);
    // The label can be set after AddComponent here because Awake waits while the object is
    // inactive.
    obj.AddComponent<Recorder>()->label = "x";
    Tick();
    EXPECT_TRUE(trace.empty());
    obj.SetActive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"x.Awake", "x.OnEnable"}));
    obj.SetActive(false);
    // A second activation enables again but does not wake again: Awake comes once in a component's
    // life.
    obj.SetActive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"x.Awake", "x.OnEnable", "x.OnDisable", "x.OnEnable"}));
}

TEST_F(LifecycleTest, ParentDeactivationDisablesChildrenAndDisabledComponentsStaySilent) {
    auto& parent = Make("p");
    auto& child = Make("c", &parent.transform());
    child.AddComponent<Recorder>()->label = "c";
    auto* off = child.AddComponent<Recorder>();
    off->label = "off";
    // Disabled before the parent goes inactive, so it has no OnDisable left to run and must not
    // show up in the trace.
    off->enabled(false);
    trace.clear();
    parent.SetActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    EXPECT_EQ(trace, (std::vector<std::string>{"c.OnDisable"}));
    trace.clear();
    Tick();
    EXPECT_TRUE(trace.empty());
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
    auto& r = MakeWith<Recorder>("d", [](Recorder& c) { c.label = "d"; });
    Ref<Recorder> ref(r);
    Ref<SceneObject> obj(r.gameObject());
    // Asked for before the first tick, yet the object still gets its Start and a full frame before
    // the closing hooks.
    Destroy(r.gameObject());
    EXPECT_TRUE(ref);  // still there until the frame ends
    trace.clear();
    Tick();
    EXPECT_EQ(trace, (std::vector<std::string>{"d.Start", "d.Update", "d.LateUpdate", "d.OnDisable", "d.OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_FALSE(obj);
    // The throw comes from going through the dead reference, before any field is read; the cast
    // just discards the value.
    EXPECT_THROW((void)ref->label, MissingReference);
}

TEST_F(LifecycleTest, DestroyImmediateRunsHooksAtOnce) {
    auto& r = MakeWith<Recorder>("i", [](Recorder& c) { c.label = "i"; });
    Ref<Recorder> ref(r);
    trace.clear();
    DestroyImmediate(r.gameObject());
    EXPECT_EQ(trace, (std::vector<std::string>{"i.OnDisable", "i.OnDestroy"}));
    EXPECT_FALSE(ref);
    Tick();  // nothing left to call
}

TEST_F(LifecycleTest, DestroyWithDelayWaitsForGameTime) {
    auto& obj = Make("later");
    Ref<SceneObject> ref(obj);
    Destroy(&obj, 0.1f);
    // Four default ticks must fall short of 0.1 s and the fifth must reach it, so this count
    // depends on the default tick length.
    Ticks(4);
    EXPECT_TRUE(ref);
    Tick();
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, ExceptionInOneBehaviourDoesNotStopTheOthers) {
    // Made first, so it updates first and its throw comes before the other's turn in the frame.
    Make("bad").AddComponent<Thrower>();
    auto* good = Make("good").AddComponent<Counter>();
    Ticks(3);
    EXPECT_EQ(good->updates, 3);
    // Three ticks give three errors: a behaviour that throws stays enabled and is called again in
    // the next frame.
    EXPECT_EQ(log().Count("Exception in Thrower.Update on 'bad': boom", LogType::Error), 3);
}

TEST_F(LifecycleTest, UpdateRunsInCreationOrder) {
    for (const char* n : {"1", "2", "3"}) Make(n).AddComponent<Recorder>()->label = n;
    trace.clear();
    Ticks(2);
    std::vector<std::string> updates;
    for (auto& s : trace)
        if (s.find(".Update") != std::string::npos) updates.push_back(s);
    EXPECT_EQ(updates,
              (std::vector<std::string>{"1.Update", "2.Update", "3.Update", "1.Update", "2.Update", "3.Update"}));
}

TEST_F(LifecycleTest, StartWaitsUntilTheComponentIsEnabled) {
    auto* r = Make("s").AddComponent<Recorder>();
    r->label = "s";
    // Awake and OnEnable have already run, so what waits here is Start.
    r->enabled(false);
    trace.clear();
    Ticks(2);
    EXPECT_TRUE(trace.empty());
    // OnEnable runs at once, while Start waits for the tick. Awake is missing from the list
    // because it ran at creation.
    r->enabled(true);
    Tick();
    EXPECT_EQ(trace, (std::vector<std::string>{"s.OnEnable", "s.Start", "s.Update", "s.LateUpdate"}));
}

TEST_F(LifecycleTest, BuildScopeDefersAwakeUntilFieldsAreSet) {
    {
        // The inner block sets the moment of waking: the trace is empty until the scope ends at
        // its closing brace.
        BuildScope scope;
        auto* r = Make("b").AddComponent<Recorder>();
        r->label = "configured";
        EXPECT_TRUE(trace.empty());
    }
    EXPECT_EQ(trace, (std::vector<std::string>{"configured.Awake", "configured.OnEnable"}));
}

}  // namespace
