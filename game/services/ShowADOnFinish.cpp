#include "game/services/ShowADOnFinish.h"

#include "game/services/QuorlADManager.h"

namespace game {

void ShowADOnFinish::OnEnable() { QuorlADManager::ShowADOnFinish(); }

}  // namespace game
