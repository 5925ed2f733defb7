#include "game/player/SpeedChanger.h"

namespace game {

void SpeedChanger::OnTriggerEnter(engine::Collider&) {
    if (!speedObject) {
        engine::Log::Error("SpeedChanger on '" + name() + "': speedObject is not set, so entering changes nothing");
        return;
    }
    speedObject->SetValue(newSpeed);
}

}  // namespace game
