/*
 * Specialises the shared service-page button by handing its base the names and texts for the
 * more-games page.
 */
#include "game/services/MoreGameManager.h"

#include "engine/core/Fields.h"

namespace game {

// The host's answer enters through setMoreGame, the callback name also passed to the base below.
ENGINE_MESSAGES(MoreGameManager) {
    m.HostOp("setMoreGame", &MoreGameManager::setMoreGame).Op("MoreGame", &MoreGameManager::MoreGame);
}

MoreGameManager::MoreGameManager()
    : ServicePageButton(Texts{"SetMoreGame", "setMoreGame", "MoreGame", "Quorl_MoreGameManager", "更多精彩检测器已就绪",
                              "更多精彩管理器名字已重置", "更多精彩按钮文案已重置为“更多精彩”", "更多精彩"}) {}

ENGINE_FIELDS(MoreGameManager) {}

}  // namespace game
