/*
 * Carries the music state to an audio source along two paths: Update copies the volume every
 * frame, while the clip changes through the OnMusicSet subscription made in Start and removed in
 * OnDestroy.
 */
#include "game/audio/MusicSource.h"

#include "engine/core/Fields.h"

namespace game {

bool MusicSource::Ready() {
    if (handler && source) return true;
    // With both references unset, handler is the one named.
    missing_.SayKeyed(*this, "missing", std::string(handler ? "source" : "handler") + " is not set, so no music plays");
    return false;
}

void MusicSource::Awake() {
    if (handler) handler->ResetState();
}

void MusicSource::Start() {
    if (!Ready()) return;
    // Remembers which asset was subscribed to, so OnDestroy removes the handler from that one even
    // if the handler field has changed since.
    subscribed_ = handler;
    subscribed_->OnMusicSet.Add(this, &MusicSource::SwitchClip);
}

void MusicSource::OnDestroy() {
    // The asset outlives every scene: leave no handler behind in it.
    if (subscribed_) subscribed_->OnMusicSet.Remove(this, &MusicSource::SwitchClip);
    subscribed_.reset();
}

void MusicSource::SwitchClip() {
    if (!Ready()) return;
    engine::AudioSource& src = *source;
    if (src.clip() != handler->musicClip) src.clip(handler->musicClip);
    if (!src.isPlaying()) src.Play();
}

void MusicSource::Update() {
    if (!Ready()) return;
    source->volume(handler->Volume);
}

ENGINE_FIELDS(MusicSource) {
    f.Field("handler", &T::handler);
    f.Field("source", &T::source);
}

}  // namespace game
