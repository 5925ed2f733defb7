/*
 * Wires the privacy-policy button to the host: its fixed texts go to ServicePageButton's
 * constructor, and messages named setPolicy and Policy reach the object.
 */
#include "game/services/PolicyManager.h"

#include "engine/core/Fields.h"

namespace game {

ENGINE_MESSAGES(PolicyManager) {
    m.HostOp("setPolicy", &PolicyManager::setPolicy).Op("Policy", &PolicyManager::Policy);
}

PolicyManager::PolicyManager()
    : ServicePageButton(Texts{"SetPolicy", "setPolicy", "Policy", "Quorl_PolicyManager", "隐私政策检测器已就绪",
                              "隐私政策管理器名字已重置", "隐私政策按钮文案已重置为“隐私政策”", "隐私政策"}) {}

ENGINE_FIELDS(PolicyManager) {}

}  // namespace game
