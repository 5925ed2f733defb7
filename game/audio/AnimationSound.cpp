/*
 * Turns flags written by animation into playback and volume fades on one source. Update compares
 * each flag with the value it last handled, deals with at most one change per frame, and otherwise
 * checks whether the last fade has ended away from the target. Start has to find the source first:
 * without one, Update returns before it touches the stored flags.
 */
#include "game/audio/AnimationSound.h"

#include "engine/animation/AnimatedFields.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioTweens.h"
#include "engine/core/Fields.h"

namespace game {

ENGINE_ANIMATED(AnimationSound) {
    a.Bool("play", &AnimationSound::play)
        .Bool("stop", &AnimationSound::stop)
        .Float("targetVolume", &AnimationSound::targetVolume);
}

void AnimationSound::Start() {
    src = GetComponent<engine::AudioSource>();
    if (!src)
        engine::Log::Error("AnimationSound on '" + name() + "': no AudioSource on its object, so it plays nothing");
}

void AnimationSound::MoveToVolume(float volume, float duration) {
    engine::AudioSource* s = src.Get();
    if (!s) {
        engine::Log::Error("AnimationSound on '" + name() +
                           "': no AudioSource on its object, so there is nothing to fade");
        return;
    }
    volumeTween = engine::DOFade(*s, volume, duration);
}

void AnimationSound::Update() {
    engine::AudioSource* s = src.Get();
    if (!s) return;
    // play is tested before stop. When both change in the same frame, _lastStop keeps its old
    // value, so the stop edge is handled one frame later.
    if (play != _lastPlay) {
        _lastPlay = play;
        if (!play) return;
        s->PlayOneShot(clip ? clip : s->clip());
        if (shouldRollIn) MoveToVolume(targetVolume, volumeRollInDur);
    } else if (stop != _lastStop) {
        _lastStop = stop;
        if (!stop) return;
        // The target has to drop along with the fade; otherwise the correction below would bring
        // the volume back up once this fade ends.
        targetVolume = 0;
        MoveToVolume(0, volumeRollOffDur);
    } else if (volumeTween.id() != 0 && !volumeTween.IsActive()) {
        // The source holds volumes in [0, 1]: compare with what it can reach, or a target
        // above 1 would start a new fade each time the last one ends.
        const float reachable = engine::Clamp01(targetVolume);
        // A target of 1.4 is compared as 1, so a source already at 1 starts nothing. With a target
        // of 0.3 and a source at 0.8, the fade goes down and takes volumeRollOffDur.
        const float volume = s->volume();
        if (volume != reachable) MoveToVolume(targetVolume, reachable < volume ? volumeRollOffDur : volumeRollInDur);
    }
}

ENGINE_FIELDS(AnimationSound) {
    f.Field("play", &T::play);
    f.Field("stop", &T::stop);
    f.Field("volumeRollOffDur", &T::volumeRollOffDur);
    f.Field("volumeRollInDur", &T::volumeRollInDur);
    f.Field("shouldRollIn", &T::shouldRollIn);
    f.Field("targetVolume", &T::targetVolume);
    f.Field("clip", &T::clip);
    f.Field("_lastPlay", &T::_lastPlay);
    f.Field("_lastStop", &T::_lastStop);
    f.Field("src", &T::src);
}

}  // namespace game
