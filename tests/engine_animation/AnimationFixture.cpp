/*
 * The log's operations that fail, jump or destroy are defined here and, with the dial's fields,
 * registered under the names clips use.
 */
#include "AnimationFixture.h"

#include <stdexcept>

namespace animation_test {

void EventLog::Boom() {
    // Recorded before the throw, so the call shows in the log.
    calls.push_back("Boom");
    throw std::runtime_error("event handler broke");
}

void EventLog::BackToIdle() {
    calls.push_back("BackToIdle");
    GetComponent<engine::Animator>()->Play("idle");
}

// No member may be touched afterwards.
void EventLog::Vanish() { engine::DestroyImmediate(gameObject()); }

ENGINE_MESSAGES(EventLog) {
    m.Op("Ping", &EventLog::Ping)
        .Op("Say", &EventLog::Say)
        .Op("Count", &EventLog::Count)
        .Op("Boom", &EventLog::Boom)
        .Op("BackToIdle", &EventLog::BackToIdle)
        .Op("Vanish", &EventLog::Vanish);
}

ENGINE_ANIMATED(Dial) { a.Float("level", &Dial::level).Bool("lit", &Dial::lit).Int("notch", &Dial::notch); }

}  // namespace animation_test
