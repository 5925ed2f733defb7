#include "game/player/SetAmbienceTrigger.h"

#include "engine/core/SceneObject.h"
#include "game/player/AmbientSoundHandler.h"

namespace game {

void SetAmbienceTrigger::Activate(engine::Collider& other) {
    // An entering object without an ambience (a monster, a prop) changes nothing.
    if (AmbientSoundHandler* ambience = other.gameObject().GetComponentInChildren<AmbientSoundHandler>())
        ambience->SetAmbience(newAmbience, volume, spatialBlend);
}

}  // namespace game
