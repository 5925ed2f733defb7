#pragma once

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"
#include "game/audio/SoundProfile.h"
#include "game/core/Poolable.h"

namespace game {

/// A reusable sound object: plays one of its profiles, picked at random, and
/// switches its object off once the source has stopped, which hands it back
/// to the pool that made it (a copy of no pool just stays inactive).
class PoolableSound : public Poolable<PoolableSound> {
    ENGINE_TYPE(PoolableSound)
public:
    /// The profiles to choose from; the template must hold at least one.
    std::vector<SoundProfile> sounds;
    /// The source that plays.
    engine::Ref<engine::AudioSource> source;
    /// The fade started by Stop, while it runs.
    engine::TweenHandle volumeTween;

    /// Cancels a fade and plays one randomly chosen profile from the start.
    void Play();
    /// Fades the volume to 0 over fadeSeconds; the clip plays on, silent, until it ends.
    void Stop();
    void Update() override;

    /// Length of Stop's fade, seconds.
    static constexpr float fadeSeconds = 0.3f;
};

}  // namespace game
