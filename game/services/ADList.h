#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SharedAsset.h"

namespace game {

/// The kinds of button list: which placement a press on a listed button asks for.
enum class ADType : int {
    OV都弹广告按钮 = 0,  ///< OPPO then VIVO, then the anywhere ad.
    OPPO广告的按钮 = 1,  ///< OPPO, then the anywhere ad.
    VIVO广告的按钮 = 2,  ///< VIVO, then the anywhere ad.
    测试原生的按钮 = 3,  ///< The test native ad, then the anywhere ad.
    测试插屏的按钮 = 4,  ///< The test interstitial, then the anywhere ad.
    游戏操作的按钮 = 5,  ///< The play ad only.
    激励广告的按钮 = 6,  ///< Exempt: reward-video buttons.
    不接广告的按钮 = 7,  ///< Exempt.
    更新列表的按钮 = 8,  ///< Refreshes the registration, then the anywhere ad.
};

/// Number of ADType values (one list each).
inline constexpr int kADTypeCount = 9;

/// The name of an ADType value ("" for a value outside the enumeration).
std::string_view ADTypeName(ADType type);

/// One named list of button and toggle object names.
class BtnList {
public:
    BtnList() = default;
    explicit BtnList(ADType type) : name(ADTypeName(type)), m_adType(type) {}

    std::string name;  ///< The name of its ADType value.
    ADType m_adType = ADType::OV都弹广告按钮;
    std::vector<std::string> 按钮列表;  ///< Scene-object names of buttons and toggles.

    ADType adType() const { return m_adType; }
    bool Contains(std::string_view btnName) const;
    /// Appends the name (a name already listed is appended again; callers check Contains).
    void Add(std::string btnName) { 按钮列表.push_back(std::move(btnName)); }
    /// Removes the first occurrence; false when the name is not listed.
    bool Remove(std::string_view btnName);
};

/// The framework's button lists, one per ADType in value order; stored in the
/// game's resources as "btnManager".
class ADList : public engine::SharedAsset {
public:
    ADList();

    bool 关闭Log = false;      ///< Stored setting; nothing reads it.
    bool 打印按钮名字 = true;  ///< Stored setting; nothing reads it.
    bool 接口Log = false;      ///< Stored setting; nothing reads it.
    std::array<BtnList, kADTypeCount> 按钮列表;

    BtnList& List(ADType type) { return 按钮列表[static_cast<std::size_t>(type)]; }
    const BtnList& List(ADType type) const { return 按钮列表[static_cast<std::size_t>(type)]; }
};

}  // namespace game
