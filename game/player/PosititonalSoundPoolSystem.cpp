/*
 * Plays pooled sounds at random places around the player. Start launches a routine that waits
 * until the levels are loaded and then keeps the player's transform; PlaySound needs that
 * transform and drops its request until it is there.
 */
#include "game/player/PosititonalSoundPoolSystem.h"

#include "engine/core/Fields.h"
#include "game/core/SingletonBehaviour.h"
#include "game/flow/LevelManager.h"
#include "game/player/PlayerMovement.h"

namespace game {

void PosititonalSoundPoolSystem::Start() { StartRoutine(FindPlayer()); }

engine::Routine PosititonalSoundPoolSystem::FindPlayer() {
    // The manager is looked up at each test, so one that appears later is still noticed.
    co_await engine::WaitUntil([] {
        LevelManager* manager = SingletonBehaviour<LevelManager>::Instance();
        return manager && manager->fullyLoaded();
    });
    if (PlayerMovement* player = engine::FindObjectOfType<PlayerMovement>()) target_ = &player->transform();
    else
        engine::Log::Error("PosititonalSoundPoolSystem on '" + name() +
                           "': no PlayerMovement in the loaded scenes, so its sounds cannot be placed");
}

void PosititonalSoundPoolSystem::PlaySound() {
    engine::Transform* player = target_.Get();
    if (!player) {
        engine::Log::Warning("PosititonalSoundPoolSystem on '" + name() +
                             "': PlaySound before the player was found; the sound is dropped");
        return;
    }
    // Taken only once the player is known, so a dropped request uses up no pooled sound.
    PoolableSound* sound = TakeSound("PlaySound");
    if (!sound) return;
    const float a1 = engine::Random::Range(0.0f, 360.0f);
    const float a2 = engine::Random::Range(0.0f, 360.0f);
    const float a3 = engine::Random::Range(0.0f, 360.0f);
    // Each component weights the random angle about its axis: (0, 1, 0) turns about the vertical
    // only, and 0 on all three leaves the direction unturned.
    const engine::Quaternion turn =
        engine::Euler(possibleDirections.x * a1, possibleDirections.y * a2, possibleDirections.z * a3);
    const engine::Vector3 direction = turn * player->TransformDirection(defaultDirection);
    // This is the true distance only if defaultDirection has length 1; a longer one scales it up.
    const float distance = engine::Random::Range(minRadius, maxRadius);
    engine::Transform& t = sound->transform();
    t.position(player->position() + direction * distance);
    t.SetParent(&transform(), true);
    sound->Play();
}

ENGINE_FIELDS(PosititonalSoundPoolSystem) {
    f.Field("minRadius", &T::minRadius);
    f.Field("maxRadius", &T::maxRadius);
    f.Field("possibleDirections", &T::possibleDirections);
    f.Field("defaultDirection", &T::defaultDirection);
}

}  // namespace game
