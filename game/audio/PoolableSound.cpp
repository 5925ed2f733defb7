/*
 * Plays a random profile and switches the object off once its source is no longer playing. Play
 * has to come before the next Update after activation, because Update deactivates an object whose
 * source is idle.
 */
#include "game/audio/PoolableSound.h"

#include "engine/audio/AudioTweens.h"
#include "engine/core/Fields.h"

namespace game {

ENGINE_MESSAGES(PoolableSound) { m.Op("Play", &PoolableSound::Play).Op("Stop", &PoolableSound::Stop); }

void PoolableSound::Play() {
    // A fade left over from Stop would otherwise go on pulling the new sound's volume towards 0.
    volumeTween.Kill(false);
    volumeTween = engine::TweenHandle();
    engine::AudioSource* src = source.Get();
    if (!src) {
        engine::Log::Error("PoolableSound on '" + name() + "': source is not set, so nothing plays");
        return;
    }
    if (sounds.empty()) {
        engine::Log::Error("PoolableSound on '" + name() + "': sounds is empty, so nothing plays");
        return;
    }
    const int count = static_cast<int>(sounds.size());
    // Range over [0, n - 1] then round, as the profile choice is defined (ends half as likely).
    const float draw = engine::Random::Range(0.0f, static_cast<float>(count - 1));
    // With four sounds the draw spans 0 to 3: values up to 0.5 give index 0, and those from 0.5 to
    // 1.5 give index 1, a stretch twice as wide. A single sound gives index 0.
    const int index = engine::Clamp(engine::RoundToInt(draw), 0, count - 1);
    sounds[static_cast<std::size_t>(index)].Play(*src);
}

void PoolableSound::Stop() {
    engine::AudioSource* src = source.Get();
    if (!src) {
        engine::Log::Error("PoolableSound on '" + name() + "': source is not set, so there is nothing to fade");
        return;
    }
    // A new fade replaces a running one where it stands.
    volumeTween.Kill(false);
    volumeTween = engine::DOFade(*src, 0.0f, fadeSeconds);
}

void PoolableSound::Update() {
    engine::AudioSource* src = source.Get();
    // A missing source counts as finished, so the object does not stay active with nothing to
    // play.
    if (!src || !src->isPlaying()) gameObject().SetActive(false);
}

ENGINE_FIELDS(PoolableSound) {
    f.Field("sounds", &T::sounds);
    f.Field("source", &T::source);
}

}  // namespace game
