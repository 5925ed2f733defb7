#pragma once

#include "engine/audio/AudioSource.h"
#include "game/scripting/IterationTrigger.h"

namespace game {

/// A volume that plays a source once, on the first entry while its counter step holds.
class IterationSoundTrigger : public IterationTrigger {
    ENGINE_TYPE(IterationSoundTrigger)
public:
    /// The source to play.
    engine::Ref<engine::AudioSource> source;
    /// The volume's collider, switched off once it fired.
    engine::Ref<engine::Collider> triggerColl;

    void Activate(engine::Collider& other) override;
};

}  // namespace game
