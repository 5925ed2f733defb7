/*
 * Keeps a switch's state and its graphic in step: clicks and code changes both go through Set,
 * which stores the state, updates the graphic, then notifies.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/Fields.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

void Toggle::graphic(Graphic* value) {
    graphic_ = value;
    ShowState();
}

void Toggle::Set(bool value, bool notify) {
    // An unchanged value stops here, so a listener that writes the same value back does not
    // recurse.
    if (value == isOn_) return;
    isOn_ = value;
    ShowState();
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowState() {
    if (Graphic* g = graphic_.Get()) g->enabled(isOn_);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left || !IsInteractable()) return;
    isOn(!isOn_);
}

void Toggle::OnEnable() { ShowState(); }

ENGINE_FIELDS(Toggle) {
    f.Field("onValueChanged", &T::onValueChanged);
    f.Property("isOn", &T::isOn, &T::isOn);
}

}  // namespace engine
