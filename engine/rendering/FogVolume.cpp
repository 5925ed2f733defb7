/*
 * Chooses the one fog in force by scanning the scene's volumes, and measures its strength at a
 * distance.
 */
#include "engine/rendering/FogVolume.h"

#include "engine/core/Fields.h"
#include "engine/core/Find.h"
#include "engine/math/Math.h"

namespace engine {

float FogOverride::Factor(float distance) const { return InverseLerp(startDistance, maxDistance, distance); }

const FogOverride* FogVolume::ActiveFog() {
    const FogOverride* best = nullptr;
    float bestPriority = 0;
    for (FogVolume* v : FindObjectsOfType<FogVolume>()) {
        if (!v->enabled() || !v->profile || v->weight <= 0) continue;
        const FogOverride* fog = v->profile->TryGet<FogOverride>();
        if (!fog || !fog->active) continue;
        // The strict comparison keeps the first found on a tie, and testing best first lets a
        // volume with a negative priority win when it stands alone.
        if (!best || v->priority > bestPriority) {
            best = fog;
            bestPriority = v->priority;
        }
    }
    return best;
}

ENGINE_FIELDS(FogVolume) {
    f.Field("profile", &T::profile);
    f.Field("priority", &T::priority);
    f.Field("weight", &T::weight).Range(0, 1);
}

}  // namespace engine
