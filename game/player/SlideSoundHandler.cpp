/*
 * Drives one audio source from the player's slide, frame by frame. Start records the source's
 * volume as the reference loudness, Ready checks both references, and Update either shapes pitch
 * and volume from the slide speed or fades the source out. The source's own volume and playing
 * state carry the fade, so a slide that resumes halfway through one takes the volume over again.
 */
#include "game/player/SlideSoundHandler.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"

namespace game {

void SlideSoundHandler::Start() {
    // Read before Update writes any volume, because later values are already scaled by the speed.
    if (engine::AudioSource* s = slidingSource.Get()) defVolume = s->volume();
}

bool SlideSoundHandler::Ready() {
    std::string missing;
    if (!pMovement) missing = "pMovement";
    if (!slidingSource) missing += missing.empty() ? "slidingSource" : ", slidingSource";
    if (missing.empty()) {
        missing_.Clear();
        return true;
    }
    missing_.SayKeyed(*this, "missing", "missing " + missing + "; no slide sound");
    return false;
}

void SlideSoundHandler::Update() {
    if (!Ready()) return;
    PlayerMovement& movement = *pMovement;
    engine::AudioSource& sound = *slidingSource;

    if (!movement.IsState(PlayerMovement::MoveState::sliding)) {
        if (!sound.isPlaying()) return;
        // Stopping only once a frame has shown 0 lets the fade end on silence, not on a cut.
        if (sound.volume() <= 0) sound.Stop();
        else sound.volume(engine::MoveTowards(sound.volume(), 0.0f, volumeRolloff * engine::Time::deltaTime()));
        return;
    }

    if (!sound.isPlaying()) sound.Play();
    const float speed = engine::Magnitude(movement.slideVelocity());
    // With the default fields a speed of 5 lies halfway between 0 and 10, so the pitch is 1.0.
    sound.pitch(engine::Lerp(minPitch, maxPitch, engine::InverseLerp(lowSpeed, topSpeed, speed)));
    const float top = movement.maxSlideSpeed ? movement.maxSlideSpeed->Value() : 0.0f;
    // A top speed of 0 (or none) would divide by zero; any slide then counts as full speed.
    const float share = top > 0 ? engine::Clamp01(speed / top) : (speed > 0 ? 1.0f : 0.0f);
    // Scaled from defVolume, not from the current volume, so the factor does not compound: speed 6
    // of top 8 with defVolume 0.8 gives 0.6 every frame.
    sound.volume(defVolume * share);
}

ENGINE_FIELDS(SlideSoundHandler) {
    f.Field("pMovement", &T::pMovement);
    f.Field("slidingSource", &T::slidingSource);
    f.Field("volumeRolloff", &T::volumeRolloff).Unit("units/s").Min(0);
    f.Field("minPitch", &T::minPitch).Range(-3, 3);
    f.Field("maxPitch", &T::maxPitch).Range(-3, 3);
    f.Field("lowSpeed", &T::lowSpeed).Unit("units").Min(0);
    f.Field("topSpeed", &T::topSpeed).Unit("units");
    f.Field("defVolume", &T::defVolume);
}

}  // namespace game
