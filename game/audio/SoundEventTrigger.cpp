/*
 * Copies setActiveValue into the active flag of each listed event that still exists, whichever
 * collider came in.
 */
#include "game/audio/SoundEventTrigger.h"

#include "engine/core/Fields.h"

namespace game {

void SoundEventTrigger::OnTriggerEnter(engine::Collider& /*other*/) {
    for (const engine::Ref<SoundEvent>& event : soundEvents)
        if (SoundEvent* e = event.Get()) e->active = setActiveValue;
}

ENGINE_FIELDS(SoundEventTrigger) {
    f.Field("setActiveValue", &T::setActiveValue);
    f.Field("soundEvents", &T::soundEvents);
}

}  // namespace game
