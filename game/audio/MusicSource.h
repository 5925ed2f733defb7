#pragma once

#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/core/Check.h"
#include "engine/core/Engine.h"
#include "game/audio/MusicSoundHandler.h"

namespace game {

/// Plays whatever the music asset says: its clip when it is set, at its volume every frame.
class MusicSource : public engine::Behaviour {
    ENGINE_TYPE(MusicSource)
public:
    /// The music state this source follows.
    std::shared_ptr<MusicSoundHandler> handler;
    /// Plays the music.
    engine::Ref<engine::AudioSource> source;

    /// Silences the asset (Volume 0), so a level starts quiet until a script raises it.
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// Gives the source the asset's clip when it differs (which stops the old one),
    /// then starts it unless it plays: setting the same clip lets the music run on.
    void SwitchClip();

private:
    /// Whether the set-up allows a frame; reports what is missing once.
    bool Ready();
    std::shared_ptr<MusicSoundHandler> subscribed_;
    engine::LogOnce missing_;
};

}  // namespace game
