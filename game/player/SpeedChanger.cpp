/*
 * Writes newSpeed into a shared value on entry, whichever collider it is; leaving the volume does
 * not put the former value back.
 */
#include "game/player/SpeedChanger.h"

#include "engine/core/Fields.h"

namespace game {

void SpeedChanger::OnTriggerEnter(engine::Collider&) {
    if (!speedObject) {
        engine::Log::Error("SpeedChanger on '" + name() + "': speedObject is not set, so entering changes nothing");
        return;
    }
    speedObject->SetValue(newSpeed);
}

ENGINE_FIELDS(SpeedChanger) {
    f.Field("speedObject", &T::speedObject);
    f.Field("newSpeed", &T::newSpeed);
}

}  // namespace game
