/*
 * Keeps the wanted clip and volume as plain state and announces requests through two events. Both
 * fading calls go through FadeTo, which ends the previous tween before starting the next. The
 * events fire when a change is requested, not when its fade ends.
 */
#include "game/audio/MusicSoundHandler.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Fields.h"

namespace game {

// The fade writes into this asset; it must not outlive it.
MusicSoundHandler::~MusicSoundHandler() { volumeTween.Kill(false); }

void MusicSoundHandler::FadeTo(float volume, float rollDuration) {
    // Stops the old fade without jumping to its end value: one cut off at 0.4 lets the new fade
    // start from 0.4.
    volumeTween.Kill(false);
    volumeTween = engine::Tween::To([this] { return Volume; }, [this](float v) { Volume = v; }, volume, rollDuration);
}

void MusicSoundHandler::SetMusic(std::shared_ptr<engine::AudioClip> clip, float volume, float rollDuration) {
    if (clip != musicClip) musicClip = std::move(clip);
    FadeTo(volume, rollDuration);
    OnMusicSet.Invoke();
}

void MusicSoundHandler::SetVolume(float volume, float rollDuration) {
    FadeTo(volume, rollDuration);
    OnVolumeSet.Invoke();
}

void MusicSoundHandler::SetVolume(float volume) {
    // A fade left running would overwrite the value set here on its next update.
    volumeTween.Kill(false);
    volumeTween = engine::TweenHandle();
    Volume = volume;
    OnVolumeSet.Invoke();
}

ENGINE_FIELDS(MusicSoundHandler) {
    f.Field("musicClip", &T::musicClip);
    f.Field("Volume", &T::Volume);
    f.Field("OnMusicSet", &T::OnMusicSet);
    f.Field("OnVolumeSet", &T::OnVolumeSet);
}

}  // namespace game
