/*
 * Runs a shake on two timers, one for its whole length and one for the gap to the next jump. Shake
 * arms both, and Update advances them and moves the object to a new offset when the gap is over.
 * Once the length has run out, later frames hold the object at rest.
 */
#include "game/player/ObjectShake.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Messages.h"
#include "engine/core/Transform.h"
#include "game/player/ShakeCore.h"

namespace game {

// The cast picks the overload without arguments; the bare name would be ambiguous.
ENGINE_MESSAGES(ObjectShake) { m.Op("Shake", static_cast<void (ObjectShake::*)()>(&ObjectShake::Shake)); }

void ObjectShake::Start() { defaultPos = transform().localPosition(); }

void ObjectShake::Shake(ShakeProfile prof) {
    currProfile = prof;
    currDuration = Timer(prof.duration);
    currFreqTime = shake::NextJumpTimer(currProfile);
}

void ObjectShake::Update() {
    if (!currDuration || currDuration->CheckUpdateTimer()) {
        transform().localPosition(defaultPos);
        return;
    }
    if (currFreqTime.CheckUpdateTimer()) {
        currFreqTime = shake::NextJumpTimer(currProfile);
        // Measured from defaultPos, not from the current position, so successive jumps cannot add
        // up to a drift.
        transform().localPosition(defaultPos + shake::Offset(currProfile, true));
        engine::Log::Info("shake");
    }
    // Only the frame whose advance reached the end gets here with it ended; the next one snaps back above.
    if (currDuration->TimerEnded()) OnShake.Invoke();
}

ENGINE_FIELDS(ObjectShake::ShakeProfile) { shake::DeclareProfileFields(f); }

ENGINE_FIELDS(ObjectShake) {
    f.Field("currProfile", &T::currProfile);
    f.Field("currDuration", &T::currDuration);
    f.Field("currFreqTime", &T::currFreqTime);
    f.Field("defaultPos", &T::defaultPos);
    f.Field("OnShake", &T::OnShake);
}

}  // namespace game
