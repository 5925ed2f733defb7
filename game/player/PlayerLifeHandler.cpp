/*
 * Plays out a death in two independent routines. Kill and DeathAnimEnd lead to the one that
 * changes the music, stops the heart, dims the screen and asks for the death screen after a wait;
 * KillSequence leads to the one that kicks the camera and later triggers the collapse. A missing
 * link is logged and the remaining steps still run.
 */
#include "game/player/PlayerLifeHandler.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Messages.h"
#include "game/flow/LevelManager.h"
#include "game/flow/ScreenLinks.h"

namespace game {

ENGINE_MESSAGES(PlayerLifeHandler) {
    m.Op("Kill", &PlayerLifeHandler::Kill)
        .Op("DeathAnimEnd", &PlayerLifeHandler::DeathAnimEnd)
        .Op("KillSequence", &PlayerLifeHandler::KillSequence);
}

void PlayerLifeHandler::Start() {
    // With no UI fader yet, the current value of fader stays, and DeathRoutine looks again if it
    // is empty.
    if (LoadFader* f = ScreenLinks::UIFader()) fader = engine::Ref<LoadFader>(*f);
}

void PlayerLifeHandler::Kill() { StartRoutine(DeathRoutine()); }

void PlayerLifeHandler::DeathAnimEnd() {
    // The flag guards this entry alone; Kill neither tests nor sets it.
    if (loaded) return;
    if (engine::AudioSource* drop = bodyDropSound.Get()) drop->PlayOneShot(drop->clip());
    else ReportMissing("bodyDropSound", "the body drop is silent");
    // Set even when the drop sound is missing, since the death must go on without it.
    loaded = true;
    StartRoutine(DeathRoutine());
}

void PlayerLifeHandler::KillSequence() { StartRoutine(KillSequenceRoutine()); }

engine::Routine PlayerLifeHandler::DeathRoutine() {
    if (musicHandler) musicHandler->SetMusic(killMusic, 1.0f, 0.2f);
    else ReportMissing("musicHandler", "the death music does not play");

    // PlayerHeartHandler stops writing the panic level once wasKilled() is true, which leaves the
    // level to the heart's own fade.
    if (HeartBeatBehavior* heart = playerHeart.Get()) heart->Kill();
    else ReportMissing("playerHeart", "no heart stops");

    // A UI root that arrived after this player started is looked for again.
    if (!fader)
        if (LoadFader* f = ScreenLinks::UIFader()) fader = engine::Ref<LoadFader>(*f);
    if (LoadFader* f = fader.Get()) f->FadeOut(0.15f);
    else ReportMissing("fader", "the screen does not dim");

    co_await engine::WaitSeconds(3);  // game time: a paused game holds the death

    // The roll is not awaited, so the load is requested in the same step, whatever
    // killVolumeRollDur is.
    if (musicHandler) musicHandler->SetVolume(0.0f, killVolumeRollDur);
    if (LevelManager* manager = ScreenLinks::Manager("PlayerLifeHandler on '" + name() + "'", "LoadDeathScreen"))
        manager->LoadDeathScreen();
}

engine::Routine PlayerLifeHandler::KillSequenceRoutine() {
    if (CameraKick* kick = camKick.Get()) kick->Kick(deathKick);
    else ReportMissing("camKick", "the camera is not kicked");

    co_await engine::WaitSeconds(timeBeforeDropDead);

    // Read after the wait, so the state at the collapse decides, not the one at the kick. Sliding,
    // or a missing controller, counts as standing.
    bool crawling = false;
    if (PlayerMovement* movement = controller.Get()) crawling = movement->IsState(PlayerMovement::MoveState::crawling);
    else ReportMissing("controller", "the standing collapse plays");
    if (engine::Animator* body = animator.Get()) body->SetTrigger(crawling ? crouchKillString : killString);
    else ReportMissing("animator", "no collapse plays");
}

// The consequence must read on after "so", as in "no camKick is set, so the camera is not kicked".
void PlayerLifeHandler::ReportMissing(const char* field, const char* consequence) const {
    engine::Log::Error("PlayerLifeHandler on '" + name() + "': no " + field + " is set, so " + consequence);
}

ENGINE_FIELDS(PlayerLifeHandler) {
    f.Field("playerHeart", &T::playerHeart);
    f.Field("bodyDropSound", &T::bodyDropSound);
    f.Field("musicHandler", &T::musicHandler);
    f.Field("killMusic", &T::killMusic);
    f.Field("killVolumeRollDur", &T::killVolumeRollDur).Unit("s").Min(0);
    f.Field("fader", &T::fader);
    f.Field("loaded", &T::loaded);
    f.Field("controller", &T::controller);
    f.Field("camKick", &T::camKick);
    f.Field("deathKick", &T::deathKick).Unit("units");
    f.Field("timeBeforeDropDead", &T::timeBeforeDropDead).Unit("s").Min(0);
    f.Field("animator", &T::animator);
    f.Field("killString", &T::killString);
    f.Field("crouchKillString", &T::crouchKillString);
}

}  // namespace game
