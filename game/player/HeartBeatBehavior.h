#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Check.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace game {

/// A heart that beats louder and faster with its panic level: silent at 0,
/// beating above 0. Kill stops it for a death by fading the panic to 0.
class HeartBeatBehavior : public engine::Behaviour {
    ENGINE_TYPE(HeartBeatBehavior)
public:
    /// Set once the heart has been stopped by a death.
    bool wasKilled() const { return wasKilled_; }
    /// Set when the stopping fade has finished.
    bool stoppedBeating() const { return stoppedBeating_; }

    engine::Ref<engine::AudioSource> heartBeat;  ///< The looping heartbeat sound.
    float minPanicFreq = 1;                      ///< Playback pitch at panic 0. [-3, 3]
    float maxPanicFreq = 1.5f;                   ///< Playback pitch at panic 1. [-3, 3]
    float minVolume = 0;                         ///< Volume at panic 0. [0, 1]
    float maxVolume = 1;                         ///< Volume at panic 1. [0, 1]
    float killDur = 1;  ///< Seconds the panic takes to fall to 0 when the heart is stopped. [>= 0]
    /// Current panic, normally 0 to 1; written by the heart handlers and the death fade.
    float panicLevel = 0;

    /// Stops the heart for a death: the panic fades to 0 over killDur, then stoppedBeating.
    void Kill();

    /// In LateUpdate, so the sound follows the panic written this frame by any
    /// handler's Update and by the death fade, whatever their creation order.
    void LateUpdate() override;

private:
    bool wasKilled_ = false;
    bool stoppedBeating_ = false;
    engine::TweenHandle killTween_;
    engine::LogOnce missing_;
};

}  // namespace game
