#include "game/flow/FloatSlider.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Messages.h"

namespace game {

ENGINE_MESSAGES(FloatSlider) { m.Op("SetValue", &FloatSlider::SetValue).Op("ResetValue", &FloatSlider::ResetValue); }

bool FloatSlider::Ready(const char* operation) const {
    if (slider && floatObj) return true;
    engine::Log::Error("FloatSlider on '" + name() + "': " + (floatObj ? "slider" : "floatObj") + " is not set; " +
                       operation + " does nothing");
    return false;
}

void FloatSlider::Start() {
    if (!Ready("Start")) return;
    slider->value(floatObj->Value());
    slider->onValueChanged.Add(this, &FloatSlider::OnSliderChanged);
}

void FloatSlider::OnSliderChanged(float val) {
    if (settingValue_ || !floatObj) return;
    floatObj->SetValue(val);
}

void FloatSlider::SetValue(float val) {
    if (!Ready("SetValue")) return;
    settingValue_ = true;
    slider->value(val);
    settingValue_ = false;
    floatObj->SetValue(val);
}

void FloatSlider::ResetValue() {
    if (!floatObj) {
        engine::Log::Error("FloatSlider on '" + name() + "': floatObj is not set; ResetValue does nothing");
        return;
    }
    floatObj->ResetState();
}

}  // namespace game
