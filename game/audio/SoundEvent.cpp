#include "game/audio/SoundEvent.h"

namespace game {

Timer SoundEvent::NewPause() const { return Timer(engine::Random::Range(mintimeBetweenPlay, maxTimeBetweenPlay)); }

void SoundEvent::Start() { playTimer = NewPause(); }

void SoundEvent::Update() {
    if (!active) return;
    if (eventDuration.TimerEnded() && !infin) return;
    const float dt = engine::Time::deltaTime();
    eventDuration.UpdateTimer(dt);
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

}  // namespace game
