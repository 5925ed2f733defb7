#pragma once

#include <memory>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/audio/MusicSoundHandler.h"
#include "game/flow/LoadFader.h"
#include "game/player/CameraKick.h"
#include "game/player/HeartBeatBehavior.h"
#include "game/player/PlayerMovement.h"

namespace game {

/// What follows a kill: death music, the heart stopping, the screen dimming
/// and, three seconds later, the death screen. The player has no health: the
/// monster that reaches the player calls Kill.
class PlayerLifeHandler : public engine::Behaviour {
    ENGINE_TYPE(PlayerLifeHandler)
public:
    engine::Ref<HeartBeatBehavior> playerHeart;       ///< The player's heart.
    engine::Ref<engine::AudioSource> bodyDropSound;   ///< Body hitting the floor; its own clip plays once.
    std::shared_ptr<MusicSoundHandler> musicHandler;  ///< The shared music channel.
    std::shared_ptr<engine::AudioClip> killMusic;     ///< Music of a death.
    float killVolumeRollDur = 1;  ///< Seconds the music fades out before the death screen loads. [>= 0]
    /// The full-screen fader under the user-interface root, found on start.
    engine::Ref<LoadFader> fader;
    /// Set once DeathAnimEnd has started the death routine.
    bool loaded = false;
    engine::Ref<PlayerMovement> controller;  ///< Read for its move state by the kick routine.
    engine::Ref<CameraKick> camKick;         ///< The camera's kick.
    float deathKick = 0.3f;                  ///< Distance of the camera kick at death, units. [any]
    float timeBeforeDropDead = 0.5f;         ///< Seconds between the kick and the collapse animation. [>= 0]
    engine::Ref<engine::Animator> animator;  ///< The player's body animator.
    std::string killString;                  ///< Animator trigger of a death while standing.
    std::string crouchKillString;            ///< Animator trigger of a death while crawling.

    /// Starts the death routine; no guard: every call starts another run.
    void Kill();
    /// From scripted events: plays the body drop and starts the death routine, once.
    void DeathAnimEnd();
    /// Starts the kick-and-collapse routine; reached by name (an animation event), never by the game's code.
    void KillSequence();

    void Start() override;

private:
    engine::Routine DeathRoutine();
    engine::Routine KillSequenceRoutine();
    void ReportMissing(const char* field, const char* consequence) const;
};

}  // namespace game
