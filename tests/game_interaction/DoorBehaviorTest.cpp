/*
 * Checks a door whose open flag changes at once while its animation follows. OnToggle runs just
 * before a real change, and the clips' end events later run OnOpen or OnClose if the flag still
 * agrees. The remaining tests reach the same door through delays, a used object, trigger volumes
 * and an adder that hooks onto finished openings. The handlers write to one shared list, which the
 * tests clear between steps so that each comparison sees only the newest calls.
 */
#include "engine/animation/Animation.h"
#include "game/interaction/DoorBehavior.h"
#include "game/interaction/DoorEventAdder.h"
#include "game/interaction/DoorTrigger.h"
#include "game/scripting/OnTriggerEvent.h"

#include "InteractionFixture.h"

using namespace engine;
using game::DoorBehavior;
using game::DoorEventAdder;
using game::DoorTrigger;
using game::OnTriggerEvent;

namespace {

/// The door's animator data: "door_open" (the entry state, so the door would start
/// open without its own set-up) and "door_close", 0.5 s clips whose ends report
/// to the door; the bool "open" switches between them at once.
std::shared_ptr<AnimatorController> DoorController() {
    auto opening = std::make_shared<AnimationClip>("door_opening", 0.5f, false);
    // The event time equals the clip length, so the door hears of the end only when the whole
    // movement has played.
    opening->AddEvent(0.5f, "OnOpenFinished");
    auto closing = std::make_shared<AnimationClip>("door_closing", 0.5f, false);
    closing->AddEvent(0.5f, "OnClosedFinished");
    auto c = std::make_shared<AnimatorController>();
    c->AddBool("open", false);
    c->AddState("door_open", opening);
    c->AddState("door_close", closing);
    c->AddTransition("door_close", "door_open").AddCondition(AnimatorConditionMode::If, "open");
    c->AddTransition("door_open", "door_close").AddCondition(AnimatorConditionMode::IfNot, "open");
    return c;
}

// SetUp ticks once after making the door, so each test begins with a door that has started and
// shows its closed pose.
class DoorTest : public interaction_test::InteractionTest {
protected:
    void SetUp() override {
        InteractionTest::SetUp();
        door = &MakeDoor("Door");
        Tick();
    }

    DoorBehavior& MakeDoor(const std::string& name, bool withAnimator = true) {
        BuildScope scope;
        auto& obj = Make(name);
        auto* d = obj.AddComponent<DoorBehavior>();
        if (withAnimator) {
            // `animator` holds the animator made last, and State() reads that one. A door made
            // without an animator leaves it pointing at the earlier door's.
            animator = obj.AddComponent<Animator>();
            animator->runtimeAnimatorController(DoorController());
            d->anim = animator;
        }
        // The text is built when the list runs. "from closed" on an opening therefore proves that
        // OnToggle comes before the flag changes.
        d->OnToggle.Add(
            [this, d] { ran.push_back(std::string("toggle ") + (d->IsOpen() ? "from open" : "from closed")); });
        d->OnOpen.Add([this] { ran.push_back("opened"); });
        d->OnClose.Add([this] { ran.push_back("closed"); });
        return *d;
    }
    std::string State() const { return animator->GetCurrentAnimatorStateInfo(0).name; }

    DoorBehavior* door = nullptr;
    Animator* animator = nullptr;
    std::vector<std::string> ran;
};

TEST_F(DoorTest, StartsVisiblyClosedWithoutRunningAnyList) {
    EXPECT_EQ(State(), "door_close");
    // A normalized time of 1 or more means the closing clip is already at its end, so no closing
    // movement is seen at the start.
    EXPECT_GE(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
    // A frame is 0.02 s, so this is 0.8 s, longer than the 0.5 s clips. A late finish event would
    // show up in the list.
    Ticks(40);
    EXPECT_FALSE(door->IsOpen());
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(Errors(), 0);
}

TEST_F(DoorTest, ToggleRunsOnlyOnARealChangeAndBeforeIt) {
    struct Step {
        bool open;  // Open() when true, else Close()
        std::vector<std::string> ran;
    };
    const std::vector<Step> steps = {
        {false, {}}, {true, {"toggle from closed"}}, {true, {}}, {false, {"toggle from open"}}, {false, {}},
    };
    for (const Step& s : steps) {
        ran.clear();
        if (s.open) door->Open();
        else door->Close();
        EXPECT_EQ(ran, s.ran);
        EXPECT_EQ(door->IsOpen(), s.open);
        EXPECT_EQ(animator->GetBool("open"), s.open);
    }
}

TEST_F(DoorTest, FinishedListsRunWhenTheAnimationEndsInTheMatchingState) {
    door->Open();
    // Opening has already added its toggle line. Without this clear the wait would end at once,
    // before the animation is over.
    ran.clear();
    ASSERT_TRUE(TickUntil([&] { return !ran.empty(); }, 60));
    EXPECT_EQ(ran, (std::vector<std::string>{"opened"}));
    EXPECT_EQ(State(), "door_open");

    Messages::Call(*door, "Close");  // as a scene's list calls it
    ran.clear();
    ASSERT_TRUE(TickUntil([&] { return !ran.empty(); }, 60));
    EXPECT_EQ(ran, (std::vector<std::string>{"closed"}));

    // A finish that arrives after the door was told otherwise runs nothing.
    ran.clear();
    // The door is closed now, so this report of a finished opening does not match and must be
    // dropped. The same is then tried the other way round, with the toggle line of Open cleared
    // first.
    door->OnOpenFinished();
    door->Open();
    ran.clear();
    door->OnClosedFinished();
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(Errors(), 0);
}

TEST_F(DoorTest, DelayedTogglesEachRunOnceOnGameTime) {
    // Both delays run side by side and neither cancels the other. The close comes due first, at
    // 0.5 s, and the open at 1 s.
    door->DelayOpen(1.0f);
    Messages::Call(*door, "DelayClose", 0.5f);
    Ticks(20);  // 0.4 s
    EXPECT_TRUE(ran.empty());

    Time::timeScale(0);  // paused: nothing completes
    // 100 frames would be 2 s at normal speed, enough for both delays, so any use of real time
    // would show here.
    Ticks(100);
    EXPECT_TRUE(ran.empty());
    EXPECT_FALSE(door->IsOpen());
    Time::timeScale(1);

    Ticks(10);  // 0.6 s: the close finds the door closed already
    EXPECT_TRUE(ran.empty());
    EXPECT_FALSE(door->IsOpen());
    Ticks(25);  // 1.1 s
    EXPECT_TRUE(door->IsOpen());
    EXPECT_EQ(ran.front(), "toggle from closed");
    // Another 2 s lets the opening clip end, which adds "opened", and would reveal a delay that
    // fires again.
    Ticks(100);
    EXPECT_TRUE(door->IsOpen()) << "each routine toggles once";
    EXPECT_EQ(ran, (std::vector<std::string>{"toggle from closed", "opened"}));
}

TEST_F(DoorTest, UsingAnInteractableOpensTheDoor) {
    MakeUI();
    MakeView();
    auto& handle = MakeUsable("Handle", 0, "Open");
    handle.OnInteract.Add(*door, "Open");
    Tick();
    FinishTyping();
    input().Key(KeyCode::E, true);
    Tick();
    EXPECT_TRUE(door->IsOpen());
}

TEST_F(DoorTest, TriggerClosesOnlyForTheBodyThatOpenedItAndForgetsItInAnyCase) {
    auto& trigger = MakeWith<DoorTrigger>("DoorTrigger", [&](DoorTrigger& t) { t.door = door; });
    auto& openVol =
        MakeVolume<OnTriggerEvent>("OpenVolume", {0, 0, 5}, [](OnTriggerEvent& v) { v.Deactivate = false; });
    auto& closeVol =
        MakeVolume<OnTriggerEvent>("CloseVolume", {0, 0, 10}, [](OnTriggerEvent& v) { v.Deactivate = false; });
    // Each volume passes itself as the argument, so the trigger can ask it which body entered
    // last.
    openVol.OnTrigger.Add(trigger, "Open", Ref<Object>(openVol));
    closeVol.OnTrigger.Add(trigger, "Close", Ref<Object>(closeVol));
    Collider& player = MakeWalker("Player", {0, 0, -5});
    Collider& monster = MakeWalker("Monster", {5, 0, -5});
    Tick();

    // Entering is called directly instead of moving the walkers, which fixes the exact order of
    // bodies and volumes.
    openVol.OnTriggerEnter(player);
    EXPECT_TRUE(door->IsOpen());
    EXPECT_EQ(trigger.opener.Get(), &player);
    closeVol.OnTriggerEnter(monster);
    EXPECT_TRUE(door->IsOpen()) << "someone else passing does not close it";
    EXPECT_FALSE(trigger.opener) << "but the memory is gone";
    closeVol.OnTriggerEnter(player);
    EXPECT_TRUE(door->IsOpen()) << "the opener was forgotten";

    openVol.OnTriggerEnter(monster);
    openVol.OnTriggerEnter(player);  // the last one in counts
    closeVol.OnTriggerEnter(player);
    EXPECT_FALSE(door->IsOpen());
    EXPECT_FALSE(trigger.opener);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(DoorTest, TriggerWithNoOpenerClosesOnlyWhenTheClosingVolumeSawNobody) {
    auto& trigger = MakeWith<DoorTrigger>("DoorTrigger", [&](DoorTrigger& t) { t.door = door; });
    auto& closeVol = MakeWith<OnTriggerEvent>("CloseVolume");
    door->Open();
    // No opener is remembered and the volume has no last body. The two count as equal, so the door
    // closes.
    trigger.Close(&closeVol);
    EXPECT_FALSE(door->IsOpen());

    door->Open();
    // Now the volume names a body while the opener is still empty. They differ, so the door stays
    // open.
    closeVol.lastTrigger = MakeWalker("Player", {0, 0, 0});
    trigger.Close(&closeVol);
    EXPECT_TRUE(door->IsOpen());
}

TEST_F(DoorTest, EventAdderRunsItsListOncePerAddOnEachFinishedOpening) {
    int added = 0;
    auto& adder = MakeWith<DoorEventAdder>("Adder", [&](DoorEventAdder& a) {
        a.door = door;
        a.addedEvents.Add([&] { ++added; });
    });
    // Each Add hooks the list on once more and nothing is merged, so one finished opening runs it
    // twice.
    adder.Add();
    Messages::Call(adder, "Add");
    door->Open();
    ASSERT_TRUE(TickUntil([&] { return added > 0; }, 60));
    EXPECT_EQ(added, 2);
    // The hooks are not used up by running: a second finish raises the count from 2 to 4.
    door->OnOpenFinished();
    EXPECT_EQ(added, 4);

    // The door outlives the adder and still has its two hooks, so it must skip them once their
    // owner is destroyed.
    DestroyImmediate(adder.gameObject());
    door->OnOpenFinished();
    EXPECT_EQ(added, 4) << "a gone adder is skipped";
    EXPECT_EQ(Errors(), 0);
}

class DoorSetUpTest : public DoorTest {};

TEST_F(DoorSetUpTest, MissingReferencesAreLoggedNamingTheObjectAndNothingBreaks) {
    auto& bare = MakeDoor("BareDoor", false);
    Tick();
    EXPECT_EQ(
        log().Count("DoorBehavior on 'BareDoor': no anim is set, so the door is never seen to move", LogType::Error),
        1);
    // The flag changes even with no animator. Only the visible movement is missing, and that is
    // logged with a text of its own.
    bare.Open();
    EXPECT_TRUE(bare.IsOpen());
    EXPECT_EQ(
        log().Count("DoorBehavior on 'BareDoor': no anim is set, so the door is not seen to open", LogType::Error), 1);

    auto& trigger = MakeWith<DoorTrigger>("LooseTrigger");
    auto& vol = MakeWith<OnTriggerEvent>("Volume");
    trigger.Open(&vol);
    // Both the volume and the door are missing here, but only the missing volume is reported.
    trigger.Close(nullptr);
    EXPECT_EQ(log().Count("DoorTrigger on 'LooseTrigger': no door is set (opening)", LogType::Error), 1);
    EXPECT_EQ(log().Count("DoorTrigger on 'LooseTrigger': Close was given no OnTriggerEvent volume", LogType::Error),
              1);

    MakeWith<DoorEventAdder>("LooseAdder").Add();
    EXPECT_EQ(log().Count("DoorEventAdder on 'LooseAdder': no door is set, so nothing is added", LogType::Error), 1);
    // Two errors from the door, two from the trigger and one from the adder. The total shows that
    // no further error was logged under another text.
    EXPECT_EQ(Errors(), 5);
}

}  // namespace
