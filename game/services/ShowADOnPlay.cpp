/*
 * Reuses ListenToEveryWidget with the play request as its callback; this component is the owner,
 * so the listeners end with it.
 */
#include "game/services/ShowADOnPlay.h"

#include "engine/core/Fields.h"
#include "game/services/QuorlADManager.h"
#include "game/services/Quorl_KuoZhan.h"
#include "game/services/ShowADOnAnyWhere.h"

namespace game {

void ShowADOnPlay::Start() { ListenToEveryWidget(*this, &QuorlADManager::ShowADOnPlay); }

void ShowADOnPlay::Reset() {
    Quorl_KuoZhan::Zero(transform());
    gameObject().name("ShowADOnPlay");
}

ENGINE_FIELDS(ShowADOnPlay) {}

}  // namespace game
