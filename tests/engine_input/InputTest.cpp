/*
 * Checks how injected touches, keys and mouse buttons appear to game code through Input. Injected
 * changes gather until Tick() turns them into the state of one frame, so each expectation speaks
 * of the latest tick. A press and release between two ticks is spread over two frames, which keeps
 * both visible.
 */
#include "EngineTest.h"

using namespace engine;

namespace {

using InputTest = testing_support::EngineTest;

TEST_F(InputTest, TouchPhasesFollowTheInjectedEvents) {
    input().TouchDown(3, {100, 100});
    Tick();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    Tick();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    input().TouchMove(3, {110, 90});
    Tick();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // Measured from the previous frame: (110, 90) less (100, 100) is (10, -10).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, -10));
    input().TouchUp(3);
    Tick();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Tick();
    EXPECT_EQ(Input::touchCount(), 0);
    // The ended touch is gone after its one frame. Index 0 is now out of range, which logs an
    // error and returns a touch with finger 0 instead of throwing.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_TRUE(log().Contains("out of range", LogType::Error));
}

TEST_F(InputTest, ATapWithinOneFrameStillBeginsAndEnds) {
    input().TouchDown(1, {5, 5});
    input().TouchUp(1);
    Tick();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // Nothing was injected since the last tick; this is the release held back from it.
    Tick();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(InputTest, KeysAndMouseButtonsAreDownForOneFrameAndHeldUntilReleased) {
    input().Key(KeyCode::E, true);
    input().MouseButton(0, true);
    input().MouseMove({40, 50});
    Tick();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::E));
    EXPECT_TRUE(Input::GetKey(KeyCode::E));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(40, 50, 0));
    Tick();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::E));
    EXPECT_TRUE(Input::GetKey(KeyCode::E));
    EXPECT_TRUE(Input::GetMouseButton(0));
    input().Key(KeyCode::E, false);
    input().MouseButton(0, false);
    Tick();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::E));
    EXPECT_FALSE(Input::GetKey(KeyCode::E));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    // Pressed and released between two frames: down now, up in the next frame.
    input().Key(KeyCode::Space, true);
    input().Key(KeyCode::Space, false);
    Tick();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    Tick();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
}

}  // namespace
