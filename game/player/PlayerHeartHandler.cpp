#include "game/player/PlayerHeartHandler.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"

namespace game {

void PlayerHeartHandler::Start() {
    if (scareMeter) scareMeter->SetValue(0);
}

void PlayerHeartHandler::Update() {
    HeartBeatBehavior* heart = playerHeart.Get();
    if (!heart || !scareMeter) {
        missing_.SayKeyed(*this, "missing",
                          std::string("no ") + (scareMeter ? "playerHeart" : "scareMeter") + " is set");
        return;
    }
    if (heart->wasKilled()) return;  // the death fade owns the panic level now
    // The heart hears the meter as it stood before this frame's drain; the meter
    // itself is never clamped, so a value above 1 takes longer to drain.
    const float value = scareMeter->Value();
    heart->panicLevel = engine::Clamp01(value);
    scareMeter->SetValue(engine::MoveTowards(value, 0.0f, fadeOutSpeed * engine::Time::deltaTime()));
}

ENGINE_FIELDS(PlayerHeartHandler) {
    f.Field("scareMeter", &T::scareMeter);
    f.Field("playerHeart", &T::playerHeart);
    f.Field("fadeOutSpeed", &T::fadeOutSpeed).Unit("1/s").Min(0);
}

}  // namespace game
