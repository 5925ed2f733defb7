#include "game/services/ShowADOnPlay.h"

#include "game/services/QuorlADManager.h"
#include "game/services/Quorl_KuoZhan.h"
#include "game/services/ShowADOnAnyWhere.h"

namespace game {

void ShowADOnPlay::Start() { ListenToEveryWidget(*this, &QuorlADManager::ShowADOnPlay); }

void ShowADOnPlay::Reset() {
    Quorl_KuoZhan::Zero(transform());
    gameObject().name("ShowADOnPlay");
}

}  // namespace game
