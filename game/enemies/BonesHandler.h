#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "game/enemies/BoneJitterBehavior.h"

namespace game {

/// On a skeleton's root: knows the twitching bones under it, so scene actions
/// and animation events can restart them all at once.
class BonesHandler : public engine::Behaviour {
    ENGINE_TYPE(BonesHandler)
public:
    /// The twitching bones on this object and its active children; filled before the first frame.
    std::vector<engine::Ref<BoneJitterBehavior>> bones;

    /// StartJitter on every bone, in list order (bones gone since are skipped).
    void Refresh();

    void Start() override;
};

}  // namespace game
