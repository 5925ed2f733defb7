#include "game/flow/FloatSlider.h"

#include <string>

#include "engine/core/Fields.h"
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
    if (floatObj) floatObj->SetValue(val);
}

void FloatSlider::SetValue(float val) {
    if (!Ready("SetValue")) return;
    // Moving the slider already writes the asset through OnSliderChanged; the asset is
    // then written once more with val itself, so its subscribers hear of both.
    slider->value(val);
    floatObj->SetValue(val);
}

void FloatSlider::ResetValue() {
    if (!floatObj) {
        engine::Log::Error("FloatSlider on '" + name() + "': floatObj is not set; ResetValue does nothing");
        return;
    }
    floatObj->ResetState();
}

ENGINE_FIELDS(FloatSlider) {
    f.Field("slider", &T::slider);
    f.Field("floatObj", &T::floatObj);
}

}  // namespace game
