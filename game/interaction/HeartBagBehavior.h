#pragma once

#include <cstdint>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/rendering/ParticleSystem.h"
#include "game/interaction/InteractableChain.h"
#include "game/player/HeartBeatBehavior.h"

namespace game {

/// A scripted prop: a bleeding heart whose beat, panic, bleeding and spurts
/// quicken one step with each use of a link of its interaction chain.
class HeartBagBehavior : public engine::Behaviour {
    ENGINE_TYPE(HeartBagBehavior)
public:
    engine::Ref<HeartBeatBehavior> heart;             ///< The heart whose panic the bag drives.
    engine::Ref<engine::AudioSource> bleedingSource;  ///< The bleeding sound.
    float bleedingMinVolume = 0.2f;                   ///< Bleeding volume before the first use. [0, 1]
    float bleedingMaxVolume = 1;                      ///< Bleeding volume after the last link. [0, 1]
    engine::Ref<engine::ParticleSystem> bloodEffect;  ///< Spurts; its first burst repeats.
    float bloodEffectMinDur = 1;                      ///< Seconds between spurts before the first use. [>= 0.0001]
    float bloodEffectMaxDur = 0.2f;                   ///< Seconds between spurts after the last link. [>= 0.0001]
    engine::Ref<engine::Animator> heartBeatAnimator;  ///< Animator of the beating heart model.
    float maxBeatSpeed = 3;  ///< Animation speed after the last link (1 before the first use). [>= 0]
    /// The links whose uses step the bag; subscribed to on start.
    std::vector<engine::Ref<InteractableChain>> chains;
    std::int32_t currIncrement = 0;  ///< Uses so far.
    float heartBeatStartLevel = 0;   ///< The heart's panic on start, where the steps begin.

    /// Silences the bag: the heart's panic to 0, bleeding and spurts stopped.
    void KillEffects();
    /// One step: progress = uses / links, clamped to [0, 1], drives every effect.
    void IncreaseBeatSpeed();

    void Start() override;

private:
    void ReportMissing(const char* field) const;
};

}  // namespace game
