#include "engine/audio/AudioTweens.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"

namespace engine {

TweenHandle DOFade(AudioSource& target, float endVolume, float duration) {
    // The getter and setter hold a Ref: a stale call reads as silence rather than crashing.
    Ref<AudioSource> ref(target);
    return Tween::To([ref] { return ref ? ref.Get()->volume() : 0.0f; },
                     [ref](float v) {
                         if (AudioSource* s = ref.Get()) s->volume(v);
                     },
                     endVolume, duration)
        .SetTarget(target);
}

}  // namespace engine
