/*
 * Start collects the bones once and Refresh restarts those still alive, so bones added later are
 * not reached.
 */
#include "game/enemies/BonesHandler.h"

#include "engine/core/Fields.h"

namespace game {

ENGINE_MESSAGES(BonesHandler) { m.Op("Refresh", &BonesHandler::Refresh); }

void BonesHandler::Start() {
    // bones is a registered field, so entries it already holds are replaced rather than doubled.
    bones.clear();
    for (BoneJitterBehavior* bone : GetComponentsInChildren<BoneJitterBehavior>(false)) bones.emplace_back(bone);
}

void BonesHandler::Refresh() {
    for (const engine::Ref<BoneJitterBehavior>& ref : bones)
        if (BoneJitterBehavior* bone = ref.Get()) bone->StartJitter();
}

ENGINE_FIELDS(BonesHandler) { f.Field("bones", &T::bones); }

}  // namespace game
