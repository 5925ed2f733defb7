#pragma once

#include <memory>

#include "engine/core/Event.h"
#include "engine/tween/Tween.h"
#include "game/core/Resetable.h"

namespace engine {
class AudioClip;
}

namespace game {

/// The one music channel, as data: which clip should play and how loud. Monsters,
/// the death sequence and level triggers change it; a MusicSource plays it. Only the
/// volume fades: a new clip replaces the old one at once.
class MusicSoundHandler : public Resetable {
public:
    ~MusicSoundHandler() override;

    /// The music that should play; kept across scene loads and resets.
    std::shared_ptr<engine::AudioClip> musicClip;
    /// The music volume that should apply now. [0, 1]
    float Volume = 0;
    /// Runs after SetMusic (the music source switches its clip here).
    engine::Event<> OnMusicSet;
    /// Runs after either SetVolume.
    engine::Event<> OnVolumeSet;
    /// The volume fade in progress (dead when none runs).
    engine::TweenHandle volumeTween;

    /// Takes the clip (if it differs) and fades Volume from where it stands to
    /// volume over rollDuration seconds [>= 0], replacing a running fade.
    void SetMusic(std::shared_ptr<engine::AudioClip> clip, float volume, float rollDuration);
    /// Fades Volume to volume over rollDuration seconds [>= 0], replacing a running fade.
    void SetVolume(float volume, float rollDuration);
    /// Sets Volume at once, stopping a running fade where it stands.
    void SetVolume(float volume);
    /// Volume back to 0; the clip stays.
    void ResetState() override { Volume = 0; }

private:
    void FadeTo(float volume, float rollDuration);
};

}  // namespace game
