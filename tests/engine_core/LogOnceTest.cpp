/*
 * Checks that a repeated problem is logged once until it is mended, and that a failed precondition
 * gives up on its own call alone. Lamp carries the LogOnce that tests drive directly, and the
 * counts are taken from the captured log.
 */
#include <string>

#include "engine/core/Check.h"

#include "EngineTest.h"

using namespace engine;

namespace {

class Lamp : public Behaviour {
    ENGINE_TYPE(Lamp)
public:
    LogOnce once;
    int Brightness(int level) {
        // The condition describes the failure, not the requirement; when it holds, the text is
        // logged and the second argument, 0, is returned.
        ENGINE_FAIL_IF_V(level < 0, 0, Describe(*this) + ": Brightness of a negative level; 0 is used");
        return level * 2;
    }
};

class LogOnceTest : public testing_support::EngineTest {};

TEST_F(LogOnceTest, EachProblemIsSaidOnceInTheComponentsOwnWords) {
    auto& lamp = *Make("Hall lamp").AddComponent<Lamp>();
    for (int i = 0; i < 3; ++i) lamp.once.Check(true, lamp, "bulb is not set; it stays dark");
    lamp.once.Say(lamp, "switch is not set; it cannot be turned off", LogType::Warning);
    lamp.once.Say(lamp, "switch is not set; it cannot be turned off", LogType::Warning);
    EXPECT_EQ(log().Count("Lamp on 'Hall lamp': bulb is not set; it stays dark", LogType::Error), 1);
    // The searched text is just the start of the message, so Count matches on a part of it.
    EXPECT_EQ(log().Count("Lamp on 'Hall lamp': switch is not set", LogType::Warning), 1);
}

TEST_F(LogOnceTest, AMendedProblemIsSaidAgainWhenItComesBack) {
    auto& lamp = *Make("Lamp").AddComponent<Lamp>();
    // True logs, the next true is silent, false forgets the problem, and the later true logs
    // again: two messages from four faulty checks.
    for (bool faulty : {true, true, false, false, true, true}) lamp.once.Check(faulty, lamp, "bulb is not set");
    EXPECT_EQ(log().Count("bulb is not set", LogType::Error), 2);
    // Still remembered because the last check was faulty.
    EXPECT_TRUE(lamp.once.Said("bulb is not set"));
    lamp.once.Clear();
    EXPECT_FALSE(lamp.once.SaidAny());
}

TEST_F(LogOnceTest, KeyedProblemsAreToldApartByKeyNotByText) {
    auto& lamp = *Make("Lamp").AddComponent<Lamp>();
    lamp.once.SayKeyed(lamp, "bulb", "bulb is not set (frame 1)");
    // Same key with another text, so it stays silent; the new key below brings the total to two.
    lamp.once.SayKeyed(lamp, "bulb", "bulb is not set (frame 2)");
    lamp.once.SayKeyed(lamp, "switch", "switch is not set");
    EXPECT_EQ(log().Count(LogType::Error), 2);
}

TEST_F(LogOnceTest, ASoftFailLogsAndGivesUpOnTheCallAlone) {
    auto& lamp = *Make("Lamp").AddComponent<Lamp>();
    EXPECT_EQ(lamp.Brightness(-1), 0);
    // The refused call leaves nothing behind: 3 gives 6 and adds no message.
    EXPECT_EQ(lamp.Brightness(3), 6);
    EXPECT_EQ(log().Count("Lamp on 'Lamp': Brightness of a negative level; 0 is used", LogType::Error), 1);
}

}  // namespace
