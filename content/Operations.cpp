/*
 * Each component here pairs a table of named messages with a table of fields, so a wiring entry
 * can call a method by name and that method acts on the values stored beside it.
 */
#include "content/Operations.h"

#include "engine/core/Fields.h"

namespace content {

using namespace engine;

ENGINE_MESSAGES(CameraShakeCall) { m.Op("Shake", &CameraShakeCall::Shake); }
ENGINE_FIELDS(CameraShakeCall) { f.Field("profile", &T::profile); }

void CameraShakeCall::Shake() {
    // The camera travels with the player, so it is found when asked for, never wired.
    if (auto* shake = FindObjectOfType<game::CameraShake>()) shake->Shake(profile);
}

ENGINE_MESSAGES(FunMultiplierCall) { m.Op("Give", &FunMultiplierCall::Give); }
ENGINE_FIELDS(FunMultiplierCall) {
    f.Field("stat", &T::stat);
    f.Field("multiplier", &T::multiplier);
}

void FunMultiplierCall::Give() {
    // The meter comes from the scene's data and may be left empty; the object's name in the log
    // tells which one is unwired.
    if (!stat) {
        Log::Error("FunMultiplierCall on '" + name() + "': no fun meter to give the multiplier to");
        return;
    }
    stat->SetMultiplier(multiplier);
}

ENGINE_MESSAGES(LeafPoses) { m.Op("Open", &LeafPoses::Open).Op("Close", &LeafPoses::Close); }
ENGINE_FIELDS(LeafPoses) {
    f.Field("openPosition", &T::openPosition);
    f.Field("openEuler", &T::openEuler).Unit("degrees");
    f.Field("closedPosition", &T::closedPosition);
    f.Field("closedEuler", &T::closedEuler).Unit("degrees");
}

// The pose is absolute, not an offset, so opening twice leaves the leaf where opening once did.
void LeafPoses::Open() {
    transform().position(openPosition);
    transform().rotation(Euler(openEuler));
}

void LeafPoses::Close() {
    transform().position(closedPosition);
    transform().rotation(Euler(closedEuler));
}

}  // namespace content
