#pragma once

#include <memory>

#include "game/scripting/IterationTrigger.h"

namespace engine {
class AudioClip;
}

namespace game {

/// A volume that switches the ambience of whoever enters it on its counter step
/// (the AmbientSoundHandler on the entering object or its active descendants).
class SetAmbienceTrigger : public IterationTrigger {
    ENGINE_TYPE(SetAmbienceTrigger)
public:
    /// The ambience to switch to.
    std::shared_ptr<engine::AudioClip> newAmbience;
    /// The volume the ambience moves to. [0, 1]
    float volume = 0;
    /// 0 a flat 2D sound, 1 fully positional. [0, 1]
    float spatialBlend = 0;

    void Activate(engine::Collider& other) override;
};

}  // namespace game
