/*
 * Moves the source's volume a little each frame toward one of two goals: silence while the player
 * slides, targetVolume otherwise. Start takes the first target from the source itself, and
 * SetAmbience replaces it later. Each method fetches the source through Source and does nothing
 * more without one.
 */
#include "game/player/AmbientSoundHandler.h"

#include "engine/core/Fields.h"

namespace game {

engine::AudioSource* AmbientSoundHandler::Source() {
    engine::AudioSource* src = source.Get();
    if (!src) missing_.Say(*this, "source is not set, so no ambience plays");
    return src;
}

void AmbientSoundHandler::Start() {
    if (!pMovement)
        engine::Log::Error("AmbientSoundHandler on '" + name() + "': pMovement is not set, so it never ducks");
    engine::AudioSource* src = Source();
    if (!src) return;
    defVolume = src->volume();
    targetVolume = defVolume;
}

void AmbientSoundHandler::Update() {
    engine::AudioSource* src = Source();
    if (!src) return;
    const float dt = engine::Time::deltaTime();
    // Steps are speed times frame time: at 0.25 per second and 0.02 s frames, each takes 0.005.
    // MoveTowards stops exactly on its goal, so the plain comparison with targetVolume settles.
    const float volume = src->volume();
    const PlayerMovement* player = pMovement.Get();
    const bool sliding = player && player->IsState(PlayerMovement::MoveState::sliding);
    // Only while above 0: at silence the next frame takes one roll-in step, so a long
    // slide hovers just above silence rather than holding at 0.
    if (sliding && volume > 0) src->volume(engine::MoveTowards(volume, 0, volumeRolloff * dt));
    else if (volume != targetVolume) src->volume(engine::MoveTowards(volume, targetVolume, volumeRollIn * dt));
}

void AmbientSoundHandler::SetAmbience(std::shared_ptr<engine::AudioClip> clip, float volume, float spatialBlend) {
    engine::AudioSource* src = Source();
    if (!src) return;
    src->clip(std::move(clip));
    src->spatialBlend(spatialBlend);
    // The source's volume is left alone, so the new clip starts at the current loudness and Update
    // eases it over. Call this after Start, which overwrites targetVolume.
    targetVolume = volume;
    src->Play();
}

ENGINE_FIELDS(AmbientSoundHandler) {
    f.Field("pMovement", &T::pMovement);
    f.Field("source", &T::source);
    f.Field("volumeRolloff", &T::volumeRolloff);
    f.Field("volumeRollIn", &T::volumeRollIn);
    f.Field("defVolume", &T::defVolume);
    f.Field("targetVolume", &T::targetVolume);
}

}  // namespace game
