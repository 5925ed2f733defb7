/*
 * Keeps button names in one list per ad kind, with the kind's numeric value serving as its index
 * in the array. Lookups scan a list from the front and compare whole names.
 */
#include "game/services/ADList.h"

#include <algorithm>

#include "engine/core/Fields.h"

namespace game {

std::string_view ADTypeName(ADType type) {
    switch (type) {
        case ADType::OV都弹广告按钮: return "OV都弹广告按钮";
        case ADType::OPPO广告的按钮: return "OPPO广告的按钮";
        case ADType::VIVO广告的按钮: return "VIVO广告的按钮";
        case ADType::测试原生的按钮: return "测试原生的按钮";
        case ADType::测试插屏的按钮: return "测试插屏的按钮";
        case ADType::游戏操作的按钮: return "游戏操作的按钮";
        case ADType::激励广告的按钮: return "激励广告的按钮";
        case ADType::不接广告的按钮: return "不接广告的按钮";
        case ADType::更新列表的按钮: return "更新列表的按钮";
    }
    return "";
}

bool BtnList::Contains(std::string_view btnName) const {
    return std::find(按钮列表.begin(), 按钮列表.end(), btnName) != 按钮列表.end();
}

bool BtnList::Remove(std::string_view btnName) {
    auto it = std::find(按钮列表.begin(), 按钮列表.end(), btnName);
    if (it == 按钮列表.end()) return false;
    // A name added twice is still listed after one removal; the order of the rest is kept.
    按钮列表.erase(it);
    return true;
}

ADList::ADList() {
    // Relies on the values running from 0 to kADTypeCount - 1 without gaps: index 5 gets the name
    // of 游戏操作的按钮, and List with that value returns the same entry.
    for (int i = 0; i < kADTypeCount; ++i) 按钮列表[static_cast<std::size_t>(i)] = BtnList(static_cast<ADType>(i));
}

ENGINE_FIELDS(BtnList) {
    f.Field("name", &T::name);
    f.Field("m_adType", &T::m_adType)
        .Names({"OV都弹广告按钮", "OPPO广告的按钮", "VIVO广告的按钮", "测试原生的按钮", "测试插屏的按钮",
                "游戏操作的按钮", "激励广告的按钮", "不接广告的按钮", "更新列表的按钮"});
    f.Field("按钮列表", &T::按钮列表);
}

ENGINE_FIELDS(ADList) {
    f.Field("关闭Log", &T::关闭Log);
    f.Field("打印按钮名字", &T::打印按钮名字);
    f.Field("接口Log", &T::接口Log);
}

}  // namespace game
