/*
 * Hands its clip, volume and fade time to the music state in one call, with triggered as the latch
 * against repeats.
 */
#include "game/audio/SetMusicTrigger.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Fields.h"

namespace game {

void SetMusicTrigger::Activate(engine::Collider& /*other*/) {
    if (triggered) return;
    if (!musicHandler) {
        engine::Log::Error("SetMusicTrigger on '" + name() + "': musicHandler is not set, so the music stays");
        return;
    }
    // Set only after the handler check, so an entry that could not change the music does not use
    // up the trigger.
    triggered = true;
    musicHandler->SetMusic(newMusic, volume, rollDuration);
}

ENGINE_FIELDS(SetMusicTrigger) {
    f.Field("newMusic", &T::newMusic);
    f.Field("volume", &T::volume);
    f.Field("rollDuration", &T::rollDuration);
    f.Field("musicHandler", &T::musicHandler);
    f.Field("triggered", &T::triggered);
}

}  // namespace game
