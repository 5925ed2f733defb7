/*
 * Maps panicLevel to a heartbeat's volume and pitch once per frame. Other code can set the level
 * directly, or Kill can fade it to 0; LateUpdate then starts, adjusts or stops the source to
 * match. Zero stops the sound, while a negative level leaves it untouched.
 */
#include "game/player/HeartBeatBehavior.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Messages.h"
#include "engine/math/Math.h"

namespace game {

ENGINE_MESSAGES(HeartBeatBehavior) { m.Op("Kill", &HeartBeatBehavior::Kill); }

void HeartBeatBehavior::Kill() {
    wasKilled_ = true;
    // An earlier fade is ended first, since two tweens would both write panicLevel.
    killTween_.Kill(false);
    killTween_ = engine::Tween::To([this] { return panicLevel; }, [this](float v) { panicLevel = v; }, 0.0f, killDur)
                     .SetTarget(*this)
                     .OnComplete([this] { stoppedBeating_ = true; });
}

void HeartBeatBehavior::LateUpdate() {
    if (panicLevel < 0) return;  // a negative level leaves the sound as it is
    engine::AudioSource* source = heartBeat.Get();
    if (!source) {
        missing_.Say(*this, "no heartBeat audio source is set");
        return;
    }
    if (panicLevel > 0) {
        // Play is called only on a silent source, so the beat is not restarted every frame.
        if (!source->isPlaying()) source->Play();
        // A level of 0.5 lands halfway between the minimum and maximum, for pitch as well.
        source->volume(engine::Lerp(minVolume, maxVolume, panicLevel));
        source->pitch(engine::Lerp(minPanicFreq, maxPanicFreq, panicLevel));
    } else if (source->isPlaying()) {
        source->Stop();
    }
}

ENGINE_FIELDS(HeartBeatBehavior) {
    f.Field("heartBeat", &T::heartBeat);
    f.Field("minPanicFreq", &T::minPanicFreq).Range(-3, 3);
    f.Field("maxPanicFreq", &T::maxPanicFreq).Range(-3, 3);
    f.Field("minVolume", &T::minVolume).Range(0, 1);
    f.Field("maxVolume", &T::maxVolume).Range(0, 1);
    f.Field("killDur", &T::killDur).Unit("s").Min(0);
    f.Field("panicLevel", &T::panicLevel);
}

}  // namespace game
