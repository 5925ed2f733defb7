#pragma once

#include <string_view>

#include "engine/core/Engine.h"
#include "engine/ui/EventHandlers.h"

namespace game {

/// The host placements a ClickAD can ask for; a value's name is the host method called.
enum class ADClass : int {
    ShowTestNative = 0,
    ShowTestTable = 1,
    ShowADOnPlay = 2,
    ShowADOnAnyWhere = 3,
    ShowOPPO = 4,
    ShowVIVO = 5,
    ShowOV = 6,
};

/// The name of an ADClass value ("" for a value outside the enumeration).
std::string_view ADClassName(ADClass value);

/// Asks the host for a placement after a number of presses on its UI element:
/// with a threshold of 2 the ad comes on the 3rd, 6th ... press.
class ClickAD : public engine::Behaviour, public engine::IPointerDownHandler {
    ENGINE_TYPE(ClickAD)
public:
    ADClass _adtype = ADClass::ShowADOnAnyWhere;  ///< The placement asked for.
    int 弹出广告的点击次数 = 0;                   ///< Presses let pass before an ad. [>= 0]
    int ClickTime = 0;                            ///< Presses counted since the last ad.

    void OnPointerDown(engine::PointerEventData& eventData) override;
};

}  // namespace game
