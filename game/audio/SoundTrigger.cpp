/*
 * Starts a source on entry and, if asked, disables its own box collider. The two steps are
 * independent: a missing source is logged, yet the box is still switched off.
 */
#include "game/audio/SoundTrigger.h"

#include "engine/core/Fields.h"

namespace game {

void SoundTrigger::Start() { triggerColl = GetComponent<engine::BoxCollider>(); }

void SoundTrigger::OnTriggerEnter(engine::Collider& /*other*/) {
    if (engine::AudioSource* s = source.Get()) s->Play();
    else engine::Log::Error("SoundTrigger on '" + name() + "': source is not set, so nothing plays");
    if (!shouldDisableTrigger) return;
    // Without this lookup triggerColl could still be empty here, and the box would stay enabled
    // after its first entry.
    if (!hasStarted()) triggerColl = GetComponent<engine::BoxCollider>();  // entered in a physics step before Start
    if (engine::BoxCollider* box = triggerColl.Get()) box->enabled(false);
    else engine::Log::Error("SoundTrigger on '" + name() + "': no BoxCollider on its object to disable");
}

ENGINE_FIELDS(SoundTrigger) {
    f.Field("source", &T::source);
    f.Field("shouldDisableTrigger", &T::shouldDisableTrigger);
    f.Field("triggerColl", &T::triggerColl);
}

}  // namespace game
