/*
 * Picks a surface's step sound by drawing a random index into its clip list.
 */
#include "game/audio/FootStepProfile.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Fields.h"
#include "engine/core/Random.h"

namespace game {

std::shared_ptr<engine::AudioClip> FootStepProfile::GetSound() const {
    if (footsteps.empty()) return nullptr;
    // The integer Range leaves out its upper end: three clips give 0, 1 or 2.
    return footsteps[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(footsteps.size())))];
}

ENGINE_FIELDS(FootStepProfile) {
    f.Field("volumeLevel", &T::volumeLevel).Range(0, 1);
    f.Field("footsteps", &T::footsteps);
}

}  // namespace game
