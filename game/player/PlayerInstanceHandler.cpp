#include "game/player/PlayerInstanceHandler.h"

#include "engine/core/Fields.h"
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/flow/ScreenLinks.h"

namespace game {

void PlayerInstanceHandler::Awake() {
    // Only handlers that have already woken count: when two players wake in the
    // same build, the first of them is the one that stays.
    for (PlayerInstanceHandler* other : engine::FindObjectsOfType<PlayerInstanceHandler>())
        if (other != this && other->settled_) {
            engine::Destroy(&gameObject());
            return;
        }
    settled_ = true;
}

void PlayerInstanceHandler::Start() {
    if (state) {
        state->LockedPosition(false);
        state->SetState(PlayerState::State::World);
    } else {
        engine::Log::Error("PlayerInstanceHandler on '" + name() + "': no state is set, so the player is not freed");
    }
    if (LoadFader* fader = ScreenLinks::UIFader()) fader->FadeIn();
}

ENGINE_FIELDS(PlayerInstanceHandler) { f.Field("state", &T::state); }

}  // namespace game
