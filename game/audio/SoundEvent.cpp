/*
 * Asks a sound pool for sounds at random intervals while an event lasts. Two timers advance in
 * Update: eventDuration limits the whole event unless infin is set, and playTimer counts the pause
 * before the next sound.
 */
#include "game/audio/SoundEvent.h"

#include "engine/core/Fields.h"

namespace game {

Timer SoundEvent::NewPause() const { return Timer(engine::Random::Range(mintimeBetweenPlay, maxTimeBetweenPlay)); }

void SoundEvent::Start() { playTimer = NewPause(); }

void SoundEvent::Update() {
    // Both timers stand still while inactive, so the event later resumes where it stopped.
    if (!active) return;
    if (eventDuration.TimerEnded() && !infin) return;
    const float dt = engine::Time::deltaTime();
    eventDuration.UpdateTimer(dt);
    // The frame that completes the pause only advances the timer; the sound follows on a later
    // Update, if the event is still running.
    if (!playTimer.TimerEnded()) {
        playTimer.UpdateTimer(dt);
        return;
    }
    if (SoundPoolSystem* system = sound.Get()) {
        system->PlaySound();
    } else {
        missing_.Say(*this, "sound is not set, so its sounds stay silent");
    }
    // A fresh pause either way, so a broken set-up does not retry every frame.
    playTimer = NewPause();
}

ENGINE_FIELDS(SoundEvent) {
    f.Field("sound", &T::sound);
    f.Field("infin", &T::infin);
    f.Field("active", &T::active);
    f.Field("eventDuration", &T::eventDuration);
    f.Field("mintimeBetweenPlay", &T::mintimeBetweenPlay);
    f.Field("maxTimeBetweenPlay", &T::maxTimeBetweenPlay);
    f.Field("playTimer", &T::playTimer);
}

}  // namespace game
