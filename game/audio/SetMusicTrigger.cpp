#include "game/audio/SetMusicTrigger.h"

namespace game {

void SetMusicTrigger::Activate(engine::Collider& /*other*/) {
    if (triggered) return;
    if (!musicHandler) {
        engine::Log::Error("SetMusicTrigger on '" + name() + "': musicHandler is not set, so the music stays");
        return;
    }
    triggered = true;
    musicHandler->SetMusic(newMusic, volume, rollDuration);
}

}  // namespace game
