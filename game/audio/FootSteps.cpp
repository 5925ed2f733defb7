/*
 * Runs one step cycle per frame: refresh the surface from a downward ray, ask the derived walker
 * whether it walks, then either play a due step or advance the timer. PlaySound combines the
 * walker's random ranges with the surface's loudness and clip, then draws the next delay. An
 * animation event enters through Step, which skips the timer and the walking test but restarts the
 * same timer.
 */
#include "game/audio/FootSteps.h"

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Messages.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

namespace game {

ENGINE_MESSAGES(FootSteps) { m.Op("Step", &FootSteps::Step); }

void FootSteps::Start() { footStepTimer = Timer(engine::Random::Range(minDelay, maxDelay)); }

void FootSteps::Update() {
    UpdateProfile();
    if (!IsWalking()) return;  // a walker that stops keeps its timer where it was
    // A due step that canFootstep refuses falls through to the timer update and does not restart
    // the cadence.
    if (footStepTimer.TimerEnded() && canFootstep()) {
        PlaySound();
        return;
    }
    footStepTimer.UpdateTimer(engine::Time::deltaTime());
}

void FootSteps::UpdateProfile() {
    engine::RaycastHit hit;
    // A miss leaves currProfile as it is, so a walker in the air, more than 4 units above the
    // floor, keeps its last surface.
    if (!engine::Physics::Raycast(transform().position(), engine::kVectorDown, hit, kProfileSearchDistance,
                                  profileLayer))
        return;
    engine::Collider* floor = hit.collider.Get();
    if (!floor) return;
    // A floor without a profile keeps the last surface: its edges and props sound like the floor around them.
    if (FootStepProfile* found = floor->GetComponent<FootStepProfile>()) currProfile = found;
}

void FootSteps::PlaySound() {
    engine::AudioSource* player = source.Get();
    FootStepProfile* profile = currProfile.Get();
    reported_.Check(player == nullptr, *this, "source is not set; its steps are silent");
    // Requires player as well, so a walker that lacks both source and profile reports only the
    // source.
    reported_.Check(player && profile == nullptr, *this,
                    "no footstep profile has been found underfoot yet; its steps are silent", engine::LogType::Warning);
    if (player && profile) {
        player->pitch(engine::Random::Range(minPitch, maxPitch));
        // A draw of 0.9 on a surface with volumeLevel 0.5 gives 0.45. Pitch and volume are set on
        // the source itself, before the one-shot starts.
        player->volume(engine::Random::Range(minVolume, maxVolume) * profile->volumeLevel);
        std::shared_ptr<engine::AudioClip> clip = profile->GetSound();
        reported_.CheckKeyed(clip == nullptr, *this, "clips",
                             "the footstep profile on '" + profile->name() + "' has no footsteps; its steps are silent",
                             engine::LogType::Warning);
        if (clip) player->PlayOneShot(std::move(clip));
    }
    // A silent step still restarts the cadence, so a faulty walker does not retry every frame.
    RestartTimer();
}

void FootSteps::RestartTimer() {
    footStepTimer.SetDuration(engine::Random::Range(minDelay, maxDelay));
    footStepTimer.RestartTimer();
}

ENGINE_FIELDS(FootSteps) {
    f.Field("source", &T::source);
    f.Field("minVolume", &T::minVolume).Range(0, 1);
    f.Field("maxVolume", &T::maxVolume).Max(1);
    f.Field("minPitch", &T::minPitch).Range(-3, 3);
    f.Field("maxPitch", &T::maxPitch).Max(3);
    f.Field("minDelay", &T::minDelay).Unit("s").Min(0);
    f.Field("maxDelay", &T::maxDelay).Unit("s");
    f.Field("currProfile", &T::currProfile);
    f.Field("profileLayer", &T::profileLayer);
    f.Field("footStepTimer", &T::footStepTimer);
}

}  // namespace game
