/*
 * Turns an entry into the volume into a single call on the entering object's day-night manager.
 * The manager carries out the fade over its own later frames, so nothing here needs to run again.
 */
#include "game/effects/DayNightTrigger.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "game/effects/DayNightManager.h"

namespace game {

void DayNightTrigger::Activate(engine::Collider& other) {
    engine::SceneObject& entering = other.gameObject();
    DayNightManager* manager = entering.GetComponent<DayNightManager>();
    if (!manager) manager = entering.GetComponentInChildren<DayNightManager>();
    // Whatever else the layers let in (a monster, a prop) has no sky to change.
    if (!manager) return;
    switch (toChange) {
        case Cycle::Day: manager->SetDay(); break;
        case Cycle::Night: manager->SetNight(); break;
        case Cycle::Custom:
            // Without setFogDist the shorter overload leaves both the fog distance and the far
            // clipping plane where they are.
            if (setFogDist) manager->SetCustom(custColor, custLighting, fogDist);
            else manager->SetCustom(custColor, custLighting);
            break;
    }
}

ENGINE_FIELDS(DayNightTrigger) {
    // The names stand in the order of the enum's values, 0 to 2.
    f.Field("toChange", &T::toChange).Names({"Day", "Night", "Custom"});
    f.Field("custColor", &T::custColor);
    f.Field("custLighting", &T::custLighting).Min(0);
    f.Field("setFogDist", &T::setFogDist);
    f.Field("fogDist", &T::fogDist).Unit("units").Min(0);
}

}  // namespace game
