/*
 * Drives the look-and-use loop from the player's side: turn the view, run a frame so the ray is
 * cast, let the prompt type out, then press. Results are read from the interacter's flag, the
 * button, the hint, the label and the names collected in uses. Input is held across a Tick so that
 * a frame sees the press. The chain test also looks at the order in which links wake, run their
 * lists and switch off, and the last tests leave out parts of the interface.
 */
#include "InteractionFixture.h"

using namespace engine;
using game::Interactable;
using game::InteractableChain;
using interaction_test::InteractionTest;

namespace {

class InteracterTest : public InteractionTest {
protected:
    // MakeUI has to come before MakeView, because MakeView copies the panel pointer that MakeUI
    // stores in joy.
    void SetUp() override {
        InteractionTest::SetUp();
        MakeUI();
        MakeView();
    }
};

TEST_F(InteracterTest, PromptTypesOutWhileLookedAtAndClearsWhenTheRayLeaves) {
    MakeUsable("Lever", 0, "Pull");
    Look(180);
    Tick();
    EXPECT_FALSE(hint->enabled()) << "no prompt at level start";
    EXPECT_EQ(label->text(), "");
    EXPECT_FALSE(ButtonShown());
    // MakeView never sets interactText, so the interacter has found the prompt by itself during
    // the first frame.
    EXPECT_EQ(interacter->interactText.Get(), prompt);

    Look(0);
    Tick();
    EXPECT_TRUE(interacter->interacting);
    EXPECT_TRUE(ButtonShown());
    EXPECT_TRUE(hint->enabled());
    EXPECT_TRUE(typed->isTyping());
    FinishTyping();
    EXPECT_EQ(label->text(), "Pull");

    Look(180);
    Tick();
    EXPECT_FALSE(interacter->interacting);
    EXPECT_FALSE(ButtonShown());
    EXPECT_FALSE(hint->enabled());
    EXPECT_EQ(label->text(), "");
    EXPECT_TRUE(uses.empty());
    EXPECT_EQ(Errors(), 0);
}

TEST_F(InteracterTest, OnlyKeyEOrAPressOnButtonEUsesTheObject) {
    MakeUsable("Lever", 0, "Pull");
    Look(0);
    Tick();
    FinishTyping();
    struct Case {
        const char* what;
        std::function<void()> press, release;
        bool uses;
    };
    // All cases run in one scene, one after another, so each has to release what it pressed before
    // the next starts.
    for (const Case& c : {
             Case{"touch on Button_F",
                  [&] {
                      // Inside Button_F, which covers x 0 to 100. It is a real button, but not the
                      // one that uses objects.
                      input().TouchDown(0, {50, 50});
                  },
                  [&] { input().TouchUp(0); }, false},
             Case{"touch on nothing",
                  [&] {
                      // Beyond the 100-unit squares of all three buttons.
                      input().TouchDown(0, {1000, 800});
                  },
                  [&] { input().TouchUp(0); }, false},
             Case{"key F", [&] { input().Key(KeyCode::F, true); }, [&] { input().Key(KeyCode::F, false); }, false},
             Case{"key E", [&] { input().Key(KeyCode::E, true); }, [&] { input().Key(KeyCode::E, false); }, true},
             Case{"touch on Button_E",
                  [&] {
                      // Inside Button_E, which covers x 200 to 300 and y 0 to 100.
                      input().TouchDown(0, {250, 50});
                  },
                  [&] { input().TouchUp(0); }, true},
             Case{"mouse on Button_E",
                  [&] {
                      input().MouseMove({250, 50}), input().MouseButton(0, true);
                  },
                  [&] { input().MouseButton(0, false); }, true},
         }) {
        // A use hides the button while the object stays under the ray; show it again for the next press.
        joy->EGO(true);
        // Emptied for each case, so the size checked below counts this press alone, and a press
        // that fired twice would show as 2.
        uses.clear();
        c.press();
        Tick();
        c.release();
        Tick();
        EXPECT_EQ(uses.size(), c.uses ? 1u : 0u) << c.what;
        EXPECT_EQ(ButtonShown(), !c.uses) << c.what;
        EXPECT_TRUE(interacter->interacting) << c.what << ": the prompt stays until the ray leaves";
        EXPECT_TRUE(hint->enabled()) << c.what;
    }
    EXPECT_EQ(Errors(), 0);
}

TEST_F(InteracterTest, APressWhileThePromptIsTypingIsIgnored) {
    MakeUsable("Lever", 0, "Pull the lever");
    Look(0);
    Tick();
    ASSERT_TRUE(typed->isTyping());
    // The 14 characters need about 1.4 s at 0.1 s each, so both the press and the release fall
    // within the typing. The press is dropped, not kept for later: uses is still empty after the
    // release.
    input().Key(KeyCode::E, true);
    Tick();
    input().Key(KeyCode::E, false);
    Tick();
    EXPECT_TRUE(uses.empty());
    EXPECT_TRUE(ButtonShown());

    FinishTyping();
    input().Key(KeyCode::E, true);
    Tick();
    input().Key(KeyCode::E, false);
    EXPECT_EQ(uses, (std::vector<std::string>{"Lever"}));
}

TEST_F(InteracterTest, PromptIsSetOnlyWhenTheRayComesFromNothingOrAPlainCollider) {
    MakeUsable("Left", 0, "Left box");
    // At 3 units out, 20 degrees moves the centre about 1.03 sideways, so the two unit-wide boxes
    // stand just clear of each other and the ray can pass from one to the other with no gap
    // between.
    MakeUsable("Right", 20, "Right box");
    MakeBox("Wall", 40);
    MakeUsable("Hidden", 60, "Hidden box").gameObject().layer(8);
    // Clears bit 8 only, so the ray ignores the layer that Hidden was just put on and still hits
    // the other boxes.
    interacter->interactMask = ~(1 << 8);
    Look(0);
    Tick();
    FinishTyping();

    Look(20);  // straight onto the neighbour
    // Thirty frames show that the old text really stays, and is not merely late in changing.
    Ticks(30);
    EXPECT_EQ(label->text(), "Left box");
    EXPECT_TRUE(interacter->interacting);

    Look(40);  // a plain collider in the mask: prompt gone, button left as it was
    Tick();
    EXPECT_FALSE(interacter->interacting);
    EXPECT_EQ(label->text(), "");
    EXPECT_FALSE(hint->enabled());
    EXPECT_TRUE(ButtonShown());

    // Coming from the plain wall, the same box that was passed over above now does set its prompt.
    Look(20);
    Tick();
    FinishTyping();
    EXPECT_EQ(label->text(), "Right box");

    Look(60);  // the box outside the mask is not seen at all
    Tick();
    EXPECT_FALSE(interacter->interacting);
    // Here the ray hits nothing, which hides the button; hitting the wall did not.
    EXPECT_FALSE(ButtonShown());
    EXPECT_EQ(Errors(), 0);
}

TEST_F(InteracterTest, AutoDisabledObjectLeavesAfterItsUseAndTheInteracterGoesIdle) {
    auto& door = MakeUsable("Note", 0, "Read");
    door.autoDisable = true;
    Look(0);
    Tick();
    FinishTyping();
    input().Key(KeyCode::E, true);
    Tick();
    input().Key(KeyCode::E, false);
    EXPECT_EQ(uses.size(), 1u);
    // The object goes inactive in the same frame as its use, before the ray is cast again.
    EXPECT_FALSE(door.gameObject().activeSelf());
    EXPECT_TRUE(interacter->interacting) << "cleared by the next frame's cast, not by the use";
    Tick();
    EXPECT_FALSE(interacter->interacting);
    EXPECT_FALSE(hint->enabled());
    EXPECT_FALSE(ButtonShown());
}

TEST_F(InteracterTest, ChainLinkWakesItsSuccessorBeforeItsListRunsAndBeforeItLeaves) {
    auto& first = MakeUsable<InteractableChain>("First", 0, "One");
    auto& second = MakeUsable<InteractableChain>("Second", 40, "Two");
    auto& third = MakeUsable<InteractableChain>("Third", 80, "Three");
    first.autoDisable = true;
    first.nextInChain = &second;
    second.nextInChain = &third;
    // The later links start inactive, so the checks below can tell which use woke which link.
    second.gameObject().SetActive(false);
    third.gameObject().SetActive(false);
    std::vector<std::pair<bool, bool>> seen;  // (successor active, self active) while the list runs
    // Samples both states from inside the list: the pair (true, true) means the successor is
    // already awake and the link itself has not left yet.
    first.OnInteract.Add([&] { seen.emplace_back(second.gameObject().activeSelf(), first.gameObject().activeSelf()); });

    Look(0);
    Tick();
    FinishTyping();
    input().Key(KeyCode::E, true);
    Tick();
    input().Key(KeyCode::E, false);
    EXPECT_EQ(seen, (std::vector<std::pair<bool, bool>>{{true, true}}));
    EXPECT_FALSE(first.gameObject().activeSelf());
    EXPECT_TRUE(second.gameObject().activeSelf());
    EXPECT_FALSE(third.gameObject().activeSelf());

    // By name, as a scene's list or an animation event reaches it.
    Messages::Call(second, "Interact");
    EXPECT_TRUE(third.gameObject().activeSelf());
    // The last link has no successor: using it only runs its list.
    third.Interact();
    EXPECT_EQ(uses, (std::vector<std::string>{"First", "Second", "Third"}));
    EXPECT_TRUE(second.gameObject().activeSelf() && third.gameObject().activeSelf()) << "neither auto-disables";
    EXPECT_EQ(Errors(), 0);
}

// Builds nothing in SetUp, because each test needs a different interface or has to change it
// before the view is made.
class InteracterSetUpTest : public InteractionTest {};

TEST_F(InteracterSetUpTest, WithoutAPanelTheObjectIsStillUsedAndNothingComplains) {
    MakeUI();
    // Cleared between the two calls so that MakeView hands the interacter a null panel. The button
    // objects themselves still exist in the scene.
    joy = nullptr;
    MakeView();
    MakeUsable("Lever", 0, "Pull");
    Tick();
    FinishTyping();
    input().Key(KeyCode::E, true);
    Tick();
    EXPECT_EQ(uses.size(), 1u);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(InteracterSetUpTest, WithoutAPromptTheFaultIsLoggedOnceAndUseStillWorks) {
    // Without the prompt MakeUI returns early and typed stays null, so FinishTyping must not be
    // called in this test.
    MakeUI(false);
    MakeView();
    MakeUsable("Lever", 0, "Pull");
    // Several frames look at the same object, yet the message must be counted once, not once a
    // frame.
    Ticks(3);
    EXPECT_EQ(log().Count("Interacter on 'View': no InteractText under the GameUIManager, so no prompt is shown",
                          LogType::Error),
              1);
    EXPECT_TRUE(interacter->interacting);
    EXPECT_TRUE(ButtonShown());
    input().Key(KeyCode::E, true);
    Tick();
    EXPECT_EQ(uses.size(), 1u);
    EXPECT_EQ(Errors(), 1);
}

}  // namespace
