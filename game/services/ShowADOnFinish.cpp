/*
 * Forwards each enabling to the ad manager, so enabling again asks again.
 */
#include "game/services/ShowADOnFinish.h"

#include "engine/core/Fields.h"
#include "game/services/QuorlADManager.h"

namespace game {

void ShowADOnFinish::OnEnable() { QuorlADManager::ShowADOnFinish(); }

ENGINE_FIELDS(ShowADOnFinish) {}

}  // namespace game
