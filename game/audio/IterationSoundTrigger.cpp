/*
 * Answers an entry with two independent actions: start the source, then switch off triggerColl.
 */
#include "game/audio/IterationSoundTrigger.h"

#include "engine/core/Fields.h"

namespace game {

void IterationSoundTrigger::Activate(engine::Collider& /*other*/) {
    if (engine::AudioSource* s = source.Get()) s->Play();
    else engine::Log::Error("IterationSoundTrigger on '" + name() + "': source is not set, so nothing plays");
    // Runs even when the source is missing, so a volume that plays nothing is still used up by its
    // first entry.
    if (engine::Collider* c = triggerColl.Get()) c->enabled(false);
    else engine::Log::Error("IterationSoundTrigger on '" + name() + "': triggerColl is not set, so it can fire again");
}

ENGINE_FIELDS(IterationSoundTrigger) {
    f.Field("source", &T::source);
    f.Field("triggerColl", &T::triggerColl);
}

}  // namespace game
