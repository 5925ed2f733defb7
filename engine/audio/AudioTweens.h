#pragma once
// Tweens of audio sources, bound to the source: they die with it.

#include "engine/tween/Tween.h"

namespace engine {

class AudioSource;

/// Fades the source's volume to endVolume [0, 1] over duration seconds.
TweenHandle DOFade(AudioSource& target, float endVolume, float duration);

}  // namespace engine
