#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"

namespace game {

/// A volume that plays a source from the start when anything enters; optionally only once.
class SoundTrigger : public engine::Behaviour {
    ENGINE_TYPE(SoundTrigger)
public:
    /// The source to play.
    engine::Ref<engine::AudioSource> source;
    /// Switch the volume's box off after the first entry, so it cannot fire again.
    bool shouldDisableTrigger = false;
    /// Its own box collider, found before the first frame.
    engine::Ref<engine::BoxCollider> triggerColl;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
