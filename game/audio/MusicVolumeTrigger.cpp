/*
 * Passes a volume to the music state with this trigger's own fade time. An entry sends
 * triggerVolume, while an event bound to SetVolume brings its own value.
 */
#include "game/audio/MusicVolumeTrigger.h"

#include "engine/core/Fields.h"

namespace game {

ENGINE_MESSAGES(MusicVolumeTrigger) { m.Op("SetVolume", &MusicVolumeTrigger::SetVolume); }

void MusicVolumeTrigger::Activate(engine::Collider& /*other*/) { SetVolume(triggerVolume); }

void MusicVolumeTrigger::SetVolume(float volume) {
    if (!musicHandler) {
        engine::Log::Error("MusicVolumeTrigger on '" + name() + "': musicHandler is not set, so the music stays");
        return;
    }
    // The second argument selects the fading overload; with the volume alone the music would jump.
    musicHandler->SetVolume(volume, triggerRolloff);
}

ENGINE_FIELDS(MusicVolumeTrigger) {
    f.Field("musicHandler", &T::musicHandler);
    f.Field("triggerVolume", &T::triggerVolume);
    f.Field("triggerRolloff", &T::triggerRolloff);
}

}  // namespace game
