/*
 * Drives a component that swaps one scene object for a copy of a template when a shared counter
 * reaches the step of its first profile. SetUp wires an anchor as the parent, an original as the
 * active object and the fixture's counter into it. Each test then adds profiles, moves the counter
 * and calls CheckReplace by hand, or through Messages. Results are read from the "replacing" log
 * lines, the anchor's children and lastReplace.
 */
#include "game/scripting/ObjectIterations.h"

#include "ScriptingFixture.h"

namespace {

using engine::LogType;
using engine::SceneObject;
using game::ObjectIterations;
using scripting_test::ScriptingTest;

class ObjectIterationsTest : public ScriptingTest {
protected:
    void SetUp() override {
        ScriptingTest::SetUp();
        anchor = &Make("Anchor");
        // Away from the origin on purpose: a copy that kept the template's offset {1, 2, 3} would
        // stand at {4, 2, 10} instead of {3, 0, 7}.
        anchor->transform().position({3, 0, 7});
        original = &Make("Original");
        replacer = &MakeWith<ObjectIterations>("Replacer", [&](auto& r) {
            r.slideCounter = counter;
            r.parent = anchor->transform();
            r.activeObj = original;
        });
    }
    /// Sets the only (first) profile: step `step`, copying a template built a little off its parent.
    void Profile(int step) { replacer->allIterations.push_back({&MakeStep(step), rubble}); }
    // Goes by the wording of the component's info line, so a change of that text must be made here
    // too.
    int Replacements() const { return log().Count("replacing", LogType::Info); }
    int Copies() const { return static_cast<int>(anchor->transform().childCount()); }

    std::shared_ptr<engine::Prefab> rubble = std::make_shared<engine::Prefab>("Rubble", [](SceneObject& root) {
        root.transform().localPosition({1, 2, 3});
    });
    SceneObject* anchor = nullptr;
    // A Ref reads as empty once its object is destroyed, which a raw pointer could not show.
    engine::Ref<SceneObject> original;
    ObjectIterations* replacer = nullptr;
};

TEST_F(ObjectIterationsTest, AStepTwoProfileReplacesOnceWhenTheCounterFirstReachesTwo) {
    Profile(2);
    for (int value : {0, 1}) {
        counter->Iteration(value);
        replacer->CheckReplace();
    }
    EXPECT_EQ(Replacements(), 0);

    counter->Iteration(2);
    replacer->CheckReplace();
    // A second call at the same count must not replace again. The frame after it gives a deferred
    // removal time to finish before original is read.
    replacer->CheckReplace();
    Tick();
    EXPECT_EQ(Replacements(), 1);
    EXPECT_EQ(replacer->lastReplace, 2);
    EXPECT_FALSE(original);  // the replaced object is gone
    ASSERT_EQ(Copies(), 1);
    engine::Transform& copy = *anchor->transform().GetChild(0);
    EXPECT_EQ(copy.gameObject().name(), "Rubble(Clone)");
    EXPECT_EQ(copy.position(), anchor->transform().position());  // at the parent, whatever the template said
    EXPECT_FALSE(replacer->activeObj);                           // the copy is not remembered

    counter->Iteration(3);
    replacer->CheckReplace();
    EXPECT_EQ(Replacements(), 1);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(ObjectIterationsTest, AStepZeroProfileNeverReplaces) {
    // Step 0 equals the counter's starting value, so a plain comparison of the two would replace
    // here.
    Profile(0);
    replacer->CheckReplace();
    EXPECT_EQ(Replacements(), 0);
    EXPECT_EQ(Copies(), 0);
}

TEST_F(ObjectIterationsTest, OnlyTheFirstProfileIsConsulted) {
    Profile(4);
    Profile(1);
    // The count matches the second profile's step but not the first one's 4, so a replacement
    // would mean the list was searched further.
    counter->Iteration(1);
    replacer->CheckReplace();
    EXPECT_EQ(Replacements(), 0);
}

TEST_F(ObjectIterationsTest, NoProfilesDoesNothing) {
    replacer->CheckReplace();
    EXPECT_EQ(log().lines().size(), 0u);
}

TEST_F(ObjectIterationsTest, ABrokenSetUpIsLoggedAndChangesNothing) {
    Profile(1);
    // Count and step agree, so a replacement is due in every case and only the broken field holds
    // it back.
    counter->Iteration(1);
    struct Case {
        std::function<void(ObjectIterations&)> breakIt;
        std::string error;
    };
    for (auto& [breakIt, error] : std::vector<Case>{
             {[](auto& r) { r.allIterations[0].gObject.reset(); }, "the first profile has no gObject template"},
             {[](auto& r) { r.parent = nullptr; }, "parent is not set"},
             {[](auto& r) { r.slideCounter.reset(); }, "slideCounter is not set"},
             {[](auto& r) { r.allIterations[0].iteration = nullptr; }, "the first profile has no iteration"}}) {
        SCOPED_TRACE(error);
        // Each case spoils one field; putting the saved values back keeps its fault out of the
        // next case.
        auto profiles = replacer->allIterations;
        auto slide = replacer->slideCounter;
        auto parent = replacer->parent;
        breakIt(*replacer);
        replacer->CheckReplace();
        EXPECT_EQ(Count("ObjectIterations on 'Replacer': " + error), 1);
        replacer->allIterations = profiles;
        replacer->slideCounter = slide;
        replacer->parent = parent;
    }
    Tick();
    EXPECT_EQ(Replacements(), 0);
    EXPECT_EQ(replacer->lastReplace, 0);
    EXPECT_TRUE(original);

    replacer->CheckReplace();  // mended: the step is still there to take
    EXPECT_EQ(Replacements(), 1);
}

TEST_F(ObjectIterationsTest, CheckReplaceIsReachableByName) {
    Profile(1);
    counter->Iteration(1);
    EXPECT_TRUE(engine::Messages::Call(*replacer, "CheckReplace"));
    EXPECT_EQ(Replacements(), 1);
}

}  // namespace
