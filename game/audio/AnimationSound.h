#pragma once

#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"

namespace game {

/// A sound driven by animation flags: a rising edge of play starts it (with an
/// optional fade-in), a rising edge of stop fades it out. Afterwards it keeps
/// the volume moving toward targetVolume, which animation may change.
class AnimationSound : public engine::Behaviour {
    ENGINE_TYPE(AnimationSound)
public:
    /// Rising edge plays the clip once (animated).
    bool play = false;
    /// Rising edge fades the sound out (animated).
    bool stop = false;
    /// Length of a fade to a lower volume, seconds. [>= 0]
    float volumeRollOffDur = 0;
    /// Length of a fade to a higher volume, seconds. [>= 0]
    float volumeRollInDur = 0;
    /// Fade to targetVolume after starting.
    bool shouldRollIn = false;
    /// The volume the sound is brought to (animated; stop sets it to 0). [0, 1]
    float targetVolume = 0;
    /// The clip to play; when empty, the source's own clip.
    std::shared_ptr<engine::AudioClip> clip;
    /// The flag values seen in the previous frame (kept by the component).
    bool _lastPlay = false;
    bool _lastStop = false;
    /// The audio source on this object, taken before the first frame.
    engine::Ref<engine::AudioSource> src;
    /// The last fade started (dead once it ended).
    engine::TweenHandle volumeTween;

    void Start() override;
    void Update() override;
    /// Fades the source's volume to volume [0, 1] over duration seconds [>= 0]. A running
    /// fade is left alone: both then act on the volume.
    void MoveToVolume(float volume, float duration);
};

}  // namespace game
