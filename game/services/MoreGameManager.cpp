#include "game/services/MoreGameManager.h"

namespace game {

ENGINE_MESSAGES(MoreGameManager) {
    m.HostOp("setMoreGame", &MoreGameManager::setMoreGame).Op("MoreGame", &MoreGameManager::MoreGame);
}

MoreGameManager::MoreGameManager()
    : ServicePageButton(Texts{"SetMoreGame", "setMoreGame", "MoreGame", "Quorl_MoreGameManager", "更多精彩检测器已就绪",
                              "更多精彩管理器名字已重置", "更多精彩按钮文案已重置为“更多精彩”", "更多精彩"}) {}

}  // namespace game
