#include "game/audio/SoundEventTrigger.h"

namespace game {

void SoundEventTrigger::OnTriggerEnter(engine::Collider& /*other*/) {
    for (const engine::Ref<SoundEvent>& event : soundEvents)
        if (SoundEvent* e = event.Get()) e->active = setActiveValue;
}

}  // namespace game
