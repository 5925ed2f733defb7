/*
 * Hands its profile to the flashlight of the first collider that enters. Start caches the object's
 * own collider, and OnTriggerEnter disables it through that cache to close the volume. The light
 * is looked for on the entering object first and then among its children.
 */
#include "game/interaction/FlashLightProfileTrigger.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"

namespace game {

void FlashLightProfileTrigger::Start() {
    coll_ = GetComponent<engine::Collider>();
    if (!coll_) engine::Log::Error("FlashLightProfileTrigger on '" + name() + "': no Collider on its object");
}

void FlashLightProfileTrigger::OnTriggerEnter(engine::Collider& other) {
    if (spent_) return;
    // Set before the collider is touched, so it holds even when no collider is found to disable.
    spent_ = true;
    if (!coll_) coll_ = GetComponent<engine::Collider>();  // entered in a physics step before Start
    if (engine::Collider* c = coll_.Get()) c->enabled(false);
    engine::SceneObject& entering = other.gameObject();
    FlashLight* light = entering.GetComponent<FlashLight>();
    if (!light) light = entering.GetComponentInChildren<FlashLight>();
    if (light) light->SetProfile(profile);
}

ENGINE_FIELDS(FlashLightProfileTrigger) { f.Field("profile", &T::profile); }

}  // namespace game
