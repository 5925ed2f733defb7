/*
 * Checks two components that tie animation to lists of callbacks. AnimEventsHandler runs the list
 * at an index, called directly or by an event inside an animation clip. OneShotAnimHandler sets an
 * animator trigger and then runs its onPlay list. The callbacks record their runs in fixture
 * members, so the tests can check order as well as count.
 */
#include "engine/animation/Animation.h"
#include "game/scripting/AnimEventsHandler.h"
#include "game/scripting/OnTriggerEvent.h"
#include "game/scripting/OneShotAnimHandler.h"

#include "ScriptingFixture.h"

namespace {

using engine::LogType;
using game::AnimEventsHandler;
using game::OneShotAnimHandler;
using scripting_test::ScriptingTest;

class AnimHandlersTest : public ScriptingTest {
protected:
    std::vector<int> ran;
    /// A handler with three lists: 0 and 2 record their index, 1 is an empty slot.
    AnimEventsHandler& MakeEventsHandler(engine::SceneObject& obj) {
        auto* h = obj.AddComponent<AnimEventsHandler>();
        h->animEvents.resize(3);
        h->animEvents[0].Add([this] { ran.push_back(0); });
        h->animEvents[2].Add([this] { ran.push_back(2); });
        // The second callback in list 2 records 20, so the tests can see that a list runs in the
        // order in which it was filled.
        h->animEvents[2].Add([this] { ran.push_back(20); });
        return *h;
    }
    /// Exact error lines.
    int ExactErrors(const std::string& text) const {
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise. The whole text must be equal, so a
        // longer line that merely contains it does not count.
        for (const auto& line : log().lines()) n += line.type == LogType::Error && line.text == text;
        return n;
    }
};

TEST_F(AnimHandlersTest, InvokeEventsRunsTheListAtTheIndexAndRefusesAnyOther) {
    auto& handler = MakeEventsHandler(Make("Monster"));
    handler.InvokeEvents(2);
    handler.InvokeEvents(1);  // empty slot
    handler.InvokeEvents(0);
    EXPECT_EQ(ran, (std::vector<int>{2, 20, 0}));
    EXPECT_EQ(Errors(), 0);

    // With three lists the valid indexes are 0 to 2. The bad ones cover a negative index, the
    // first past the end and one far beyond; each must log its own number and run nothing.
    for (int bad : {-1, 3, 40}) handler.InvokeEvents(bad);
    EXPECT_EQ(ran.size(), 3u);
    EXPECT_EQ(ExactErrors("Bad animation event index! (-1)."), 1);
    EXPECT_EQ(ExactErrors("Bad animation event index! (3)."), 1);
    EXPECT_EQ(ExactErrors("Bad animation event index! (40)."), 1);
}

TEST_F(AnimHandlersTest, AnAnimationEventReachesItByNameWithItsIndex) {
    auto clip = std::make_shared<engine::AnimationClip>("attack", 1.0f, false);
    clip->AddEvent(0.1f, "InvokeEvents", 2).AddEvent(0.5f, "InvokeEvents", 0);
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddState("attack", clip);
    {
        engine::BuildScope scope;
        auto& obj = Make("Monster");
        obj.AddComponent<engine::Animator>()->runtimeAnimatorController(controller);
        MakeEventsHandler(obj);
    }
    // Frames last 0.02 s, so 10 frames reach about 0.2 s, past the event at 0.1 but short of the
    // one at 0.5. The 20 frames after that reach about 0.6 s and pass the second.
    Ticks(10);
    EXPECT_EQ(ran, (std::vector<int>{2, 20}));
    Ticks(20);
    EXPECT_EQ(ran, (std::vector<int>{2, 20, 0}));
}

class OneShotAnimHandlerTest : public ScriptingTest {
protected:
    void SetUp() override {
        ScriptingTest::SetUp();
        auto controller = std::make_shared<engine::AnimatorController>();
        controller->AddTrigger("start");
        controller->AddState("rest");
        controller->AddState("fall");
        // The only way out of "rest" is the "start" trigger, so reaching "fall" proves that the
        // handler set it.
        controller->AddTransition("rest", "fall").AddCondition(engine::AnimatorConditionMode::If, "start");
        engine::BuildScope scope;
        auto& obj = Make("Shelf");
        animator = obj.AddComponent<engine::Animator>();
        animator->runtimeAnimatorController(controller);
        handler = obj.AddComponent<OneShotAnimHandler>();
        handler->anim = animator;
        handler->startTriggerParam = "start";
        handler->onPlay.Add([this] {
            // The trigger is already set when onPlay runs.
            triggerSetBeforeOnPlay = animator->GetBool("start");
            ++played;
        });
    }
    engine::Animator* animator = nullptr;
    OneShotAnimHandler* handler = nullptr;
    int played = 0;
    bool triggerSetBeforeOnPlay = false;
};

TEST_F(OneShotAnimHandlerTest, PlayFromATriggersActionListStartsTheAnimationThenRunsOnPlay) {
    Tick();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("rest"));
    auto& volume = MakeWith<game::OnTriggerEvent>("ShelfTrigger");
    volume.OnTrigger.Add(*handler, "Play");  // wired by name, as scene data does
    volume.OnTriggerEnter(Visitor());
    // The callback has run inside the trigger call itself, while the animator changes state only
    // in the next frame.
    EXPECT_EQ(played, 1);
    EXPECT_TRUE(triggerSetBeforeOnPlay);
    Tick();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("fall"));
    EXPECT_EQ(Errors(), 0);
}

TEST_F(OneShotAnimHandlerTest, WithoutAnAnimatorItSaysSoAndStillRunsOnPlay) {
    handler->anim = nullptr;
    handler->Play();
    // A missing animator costs only the animation: the error is logged and the callbacks still
    // run.
    EXPECT_EQ(played, 1);
    EXPECT_EQ(Count("OneShotAnimHandler on 'Shelf': anim is not set"), 1);
}

}  // namespace
