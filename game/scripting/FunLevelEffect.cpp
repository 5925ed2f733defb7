/*
 * Turns increases of a shared meter into particle bursts. Start subscribes LevelChanged to the
 * meter's event and OnDestroy removes it; in between, LevelChanged compares the whole level with
 * lastLevel, recolours the material and emits.
 */
#include "game/scripting/FunLevelEffect.h"

#include <cmath>
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"

namespace game {

void FunLevelEffect::Start() {
    // Start is public: a second call must not subscribe twice.
    if (subscribed_) subscribed_->OnLevelChange.Remove(this, &FunLevelEffect::LevelChanged);
    // Remembers the meter subscribed to, so the removal reaches that one even if Fun is assigned
    // anew.
    subscribed_ = Fun;
    if (!subscribed_) {
        engine::Log::Error("FunLevelEffect on '" + name() + "': Fun is not set");
        return;
    }
    subscribed_->OnLevelChange.Add(this, &FunLevelEffect::LevelChanged);
}

void FunLevelEffect::OnDestroy() {
    if (subscribed_) subscribed_->OnLevelChange.Remove(this, &FunLevelEffect::LevelChanged);
    subscribed_.reset();
}

void FunLevelEffect::LevelChanged() {
    if (!Fun) return;
    // Going from 1.4 to 1.9 stays at 1 and gives no burst; going from 1.9 to 3.2 gives a single
    // burst with colour 3, not one per level passed.
    const auto level = static_cast<std::int32_t>(std::floor(Fun->currentLevel()));
    if (level == lastLevel) return;
    // Stored before the references are checked, so a missing one is logged once per level, not on
    // every increase.
    lastLevel = level;
    if (effectMaterial) {
        if (level >= 0 && static_cast<std::size_t>(level) < colorProfiles.size())
            effectMaterial->SetColor("_Color", colorProfiles[static_cast<std::size_t>(level)]);
        else
            engine::Log::Warning("FunLevelEffect on '" + name() + "': no colour for level " + std::to_string(level) +
                                 "; the burst keeps the last colour");
    } else {
        engine::Log::Error("FunLevelEffect on '" + name() + "': effectMaterial is not set");
    }
    if (engine::ParticleSystem* burst = effect.Get()) burst->Emit(effectEmissionAmount);
    else engine::Log::Error("FunLevelEffect on '" + name() + "': effect is not set");
}

ENGINE_FIELDS(FunLevelEffect) {
    f.Field("Fun", &T::Fun);
    f.Field("effect", &T::effect);
    f.Field("effectEmissionAmount", &T::effectEmissionAmount).Min(0);
    f.Field("colorProfiles", &T::colorProfiles);
    f.Field("effectMaterial", &T::effectMaterial);
    f.Field("lastLevel", &T::lastLevel);
}

}  // namespace game
