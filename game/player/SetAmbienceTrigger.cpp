#include "game/player/SetAmbienceTrigger.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "game/player/AmbientSoundHandler.h"

namespace game {

void SetAmbienceTrigger::Activate(engine::Collider& other) {
    // An entering object without an ambience (a monster, a prop) changes nothing.
    if (AmbientSoundHandler* ambience = other.gameObject().GetComponentInChildren<AmbientSoundHandler>())
        ambience->SetAmbience(newAmbience, volume, spatialBlend);
}

ENGINE_FIELDS(SetAmbienceTrigger) {
    f.Field("newAmbience", &T::newAmbience);
    f.Field("volume", &T::volume);
    f.Field("spatialBlend", &T::spatialBlend);
}

}  // namespace game
