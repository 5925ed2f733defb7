/*
 * Counts presses on the element and, once the count passes the threshold, calls the host method
 * named after _adtype.
 */
#include "game/services/ClickAD.h"

#include <string>

#include "engine/core/Fields.h"
#include "engine/host/Host.h"

namespace game {

std::string_view ADClassName(ADClass value) {
    switch (value) {
        case ADClass::ShowTestNative: return "ShowTestNative";
        case ADClass::ShowTestTable: return "ShowTestTable";
        case ADClass::ShowADOnPlay: return "ShowADOnPlay";
        case ADClass::ShowADOnAnyWhere: return "ShowADOnAnyWhere";
        case ADClass::ShowOPPO: return "ShowOPPO";
        case ADClass::ShowVIVO: return "ShowVIVO";
        case ADClass::ShowOV: return "ShowOV";
    }
    return "";
}

void ClickAD::OnPointerDown(engine::PointerEventData&) {
    ++ClickTime;
    // With a threshold of 2, presses 1 and 2 return here and press 3 goes on; with 0 every press
    // does.
    if (ClickTime <= 弹出广告的点击次数) return;
    // Cleared before the call, so a failed or unnamed placement also uses up the round and the
    // next attempt needs a full count.
    ClickTime = 0;
    std::string_view method = ADClassName(_adtype);
    // A number outside the enumeration yields an empty name, which is reported instead of being
    // sent to the host.
    if (method.empty()) {
        engine::Log::Error("ClickAD on '" + name() + "': _adtype " + std::to_string(static_cast<int>(_adtype)) +
                           " names no placement");
        return;
    }
    try {
        engine::Host::Call(std::string(method));
    } catch (const engine::HostCallError&) {
        // Off the phone, or a placement the host lacks: the press goes on without an ad.
    }
}

ENGINE_FIELDS(ClickAD) {
    f.Field("_adtype", &T::_adtype)
        .Names(
            {"ShowTestNative", "ShowTestTable", "ShowADOnPlay", "ShowADOnAnyWhere", "ShowOPPO", "ShowVIVO", "ShowOV"});
    f.Field("弹出广告的点击次数", &T::弹出广告的点击次数).Min(0);
    f.Field("ClickTime", &T::ClickTime);
}

}  // namespace game
