// A component that a scene reaches only by name (an animation event, an action
// list written as data, a host answer) still offers its operations in the
// game's binary, where nothing else names its code.
#include <gtest/gtest.h>

#include "engine/core/Messages.h"
#include "game/effects/BlinkText.h"
#include "game/effects/TypedText.h"
#include "game/flow/PlayButton.h"
#include "game/flow/QuitButton.h"
#include "game/interaction/DoorEventAdder.h"
#include "game/interaction/DoorTrigger.h"
#include "game/scripting/AnimEventsHandler.h"
#include "game/scripting/ObjectIterations.h"
#include "game/scripting/OneShotAnimHandler.h"

#include "EngineTest.h"

namespace {

class NamedOperationsTest : public testing_support::EngineTest {};

template <typename T>
bool Offers(engine::SceneObject& o, const char* operation) {
    return engine::Messages::Has(*o.AddComponent<T>(), operation);
}

TEST_F(NamedOperationsTest, ComponentsAddedOnlyAsTypesKeepTheirOperations) {
    auto& o = Make("Holder");
    EXPECT_TRUE(Offers<game::AnimEventsHandler>(o, "InvokeEvents"));
    EXPECT_TRUE(Offers<game::BlinkText>(o, "Blink"));
    EXPECT_TRUE(Offers<game::DoorEventAdder>(o, "Add"));
    EXPECT_TRUE(Offers<game::DoorTrigger>(o, "Open"));
    EXPECT_TRUE(Offers<game::ObjectIterations>(o, "CheckReplace"));
    EXPECT_TRUE(Offers<game::OneShotAnimHandler>(o, "Play"));
    EXPECT_TRUE(Offers<game::PlayButton>(o, "Play"));
    EXPECT_TRUE(Offers<game::QuitButton>(o, "Quit"));
    EXPECT_TRUE(Offers<game::TypedText>(o, "SetText"));
}

}  // namespace
