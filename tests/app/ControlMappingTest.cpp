// The keyboard, mouse and touch mapping that the desktop player and the browser's page
// share, fed directly in window coordinates (a high-density window: the screen has
// twice its pixels), with what it injects recorded.
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/InputEvent.h"

#include "EngineTest.h"
#include "app/ControlMapping.h"

namespace {

using engine::InputEvent;
using engine::KeyCode;
using Kind = engine::InputEvent::Kind;

class ControlMappingTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        testing_support::EngineTest::SetUp();
        input().RecordInto(&events);
        ControlMapping::Window window;
        window.relativeMouse = [this](bool on) { captured.push_back(on); };
        mapping = std::make_unique<app::ControlMapping>(input(), std::move(window));
        mapping->Resize({960, 540}, {1920, 1080});
    }
    void TearDown() override {
        input().RecordInto(nullptr);
        mapping.reset();
        testing_support::EngineTest::TearDown();
    }
    using ControlMapping = app::ControlMapping;
    std::vector<InputEvent> events;
    std::vector<bool> captured;
    std::unique_ptr<app::ControlMapping> mapping;
};

InputEvent Touch(Kind kind, int finger, float x = 0, float y = 0) { return {kind, finger, {x, y}, false}; }

TEST_F(ControlMappingTest, ScreenFingersTakeTheSmallestFreeIdsAndLetThemGoWhenLiftedOrCancelled) {
    mapping->Finger(7001, 0, {10, 20});  // from the top left of the window
    mapping->Finger(9002, 0, {480, 270});
    mapping->Finger(7001, 1, {20, 20});
    mapping->Finger(7001, 2, {20, 20});
    mapping->Finger(5003, 0, {0, 540});  // takes 0 again
    mapping->Finger(9002, 3, {0, 0});
    mapping->Finger(4444, 1, {1, 1});  // never went down: nothing
    mapping->Finger(9002, 1, {1, 1});  // cancelled already: nothing
    const std::vector<InputEvent> want = {
        Touch(Kind::TouchDown, 0, 20, 1040), Touch(Kind::TouchDown, 1, 960, 540),
        Touch(Kind::TouchMove, 0, 40, 1040), Touch(Kind::TouchUp, 0),
        Touch(Kind::TouchDown, 0, 0, 0),     Touch(Kind::TouchCancel, 1),
    };
    EXPECT_EQ(events, want);
}

TEST_F(ControlMappingTest, ARightClickCapturesTheMouseAndEscLetsItGo) {
    mapping->MouseButton(0, true, {100, 50});
    mapping->MouseButton(0, false, {100, 50});
    mapping->MouseButton(1, true, {100, 50});
    mapping->MouseButton(1, false, {100, 50});
    ASSERT_TRUE(mapping->relativeLook());
    EXPECT_EQ(captured, std::vector<bool>{true});
    events.clear();
    // Captured, the mouse is no pointer: moves and clicks do not reach the game.
    mapping->MouseMove({300, 300});
    mapping->MouseButton(0, true, {300, 300});
    EXPECT_TRUE(events.empty());
    mapping->Key(KeyCode::Escape, true);
    EXPECT_FALSE(mapping->relativeLook());
    EXPECT_EQ(captured, (std::vector<bool>{true, false}));
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), (InputEvent{Kind::Key, static_cast<int>(KeyCode::Escape), {0, 0}, true}));
    events.clear();
    mapping->MouseMove({300, 300});
    EXPECT_EQ(events, std::vector<InputEvent>{Touch(Kind::MouseMove, 0, 600, 480)});
}

}  // namespace
