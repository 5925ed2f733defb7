/*
 * Keeps a number within two bounds and shows it by moving the anchors of a fill and a handle.
 * Pointer input becomes a fraction of the track in UpdateDrag(), passes through normalizedValue()
 * and ends in Set(), as values set by code do. Set() clamps, stores, updates the visuals and then
 * raises the event.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

void Slider::minValue(float v) {
    if (std::isnan(v)) return;
    minValue_ = v;
    Set(value_, true);
    // Set() returns early when the value is unchanged, yet its fraction may differ: 5 of 0 to 10
    // is 0.5, but 0.25 once the maximum is 20.
    UpdateVisuals();
}

void Slider::maxValue(float v) {
    if (std::isnan(v)) return;
    maxValue_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::wholeNumbers(bool v) {
    wholeNumbers_ = v;
    Set(value_, true);
    UpdateVisuals();
}

float Slider::ClampValue(float v) const {
    // Bounds given the wrong way round still bound the value.
    float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers_) v = static_cast<float>(RoundToInt(v));
    return v;
}

void Slider::Set(float v, bool notify) {
    // NaN passes through the clamp and differs even from itself, so it would be stored and raise
    // the event on each call.
    if (std::isnan(v)) {
        Log::Error("Slider on " + name() + ": value is not a number; kept " + std::to_string(value_));
        return;
    }
    float clamped = ClampValue(v);
    // Compared after clamping, so setting 12 on a slider already at its maximum of 10 raises
    // nothing.
    if (clamped == value_) return;
    value_ = clamped;
    UpdateVisuals();
    // Raised last, so a listener finds the value, fill and handle already up to date.
    if (notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    if (minValue_ == maxValue_) return 0;
    return InverseLerp(minValue_, maxValue_, value_);
}

void Slider::normalizedValue(float t) { value(LerpUnclamped(minValue_, maxValue_, Clamp01(t))); }

void Slider::direction(Direction value) {
    direction_ = value;
    UpdateVisuals();
}

void Slider::fillRect(RectTransform* value) {
    fillRect_ = value;
    UpdateVisuals();
}

void Slider::handleRect(RectTransform* value) {
    handleRect_ = value;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    // Only the anchors along the slider's axis are written; the other axis keeps its layout. At
    // 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed.
    int i = axis();
    float t = normalizedValue();
    if (RectTransform* fill = fillRect_.Get()) {
        Vector2 mn = fill->anchorMin(), mx = fill->anchorMax();
        if (reversed()) mn[i] = 1 - t, mx[i] = 1;
        else mn[i] = 0, mx[i] = t;
        fill->anchorMin(mn);
        fill->anchorMax(mx);
    }
    if (RectTransform* handle = handleRect_.Get()) {
        Vector2 mn = handle->anchorMin(), mx = handle->anchorMax();
        mn[i] = mx[i] = reversed() ? 1 - t : t;
        handle->anchorMin(mn);
        handle->anchorMax(mx);
    }
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
    // The track is the area the handle (or the fill) moves in; else the slider itself.
    RectTransform* track = nullptr;
    for (RectTransform* part : {handleRect_.Get(), fillRect_.Get()}) {
        if (!part) continue;
        if (SceneObject* parent = part->gameObject().parentObject()) track = parent->GetComponent<RectTransform>();
        if (track) break;
    }
    if (!track) track = GetComponent<RectTransform>();
    if (!track) return;
    Vector2 local;
    if (!track->ScreenPointToLocalPoint(eventData.position, local)) return;
    Rect r = track->rect();
    int i = axis();
    float length = r.size()[i];
    // Written this way round to turn away NaN as well as zero, before the division.
    if (!(length > 0)) return;
    // Both the point and the rectangle are relative to the pivot. On a 200 wide track with a
    // centred pivot the minimum is -100, so a point at 50 gives 150 / 200 = 0.75, or 0.25 when
    // reversed.
    float t = Clamp01((local[i] - r.min()[i]) / length);
    normalizedValue(reversed() ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (eventData.button != InputButton::Left || !IsInteractable()) return;
    eventData.useDragThreshold = false;  // the handle follows the finger from the first pixel
    UpdateDrag(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left || !IsInteractable()) return;
    UpdateDrag(eventData);
}

void Slider::OnEnable() { UpdateVisuals(); }

ENGINE_FIELDS(Slider) {
    f.Field("onValueChanged", &T::onValueChanged);
    // First, so the value read after them places the fill and the handle.
    f.Property("fillRect", &T::fillRect, &T::fillRect);
    f.Property("handleRect", &T::handleRect, &T::handleRect);
    // The bounds come before the value, or a stored 50 would be clamped to the default maximum of
    // 1.
    f.Property("minValue", &T::minValue, &T::minValue);
    f.Property("maxValue", &T::maxValue, &T::maxValue);
    f.Property("wholeNumbers", &T::wholeNumbers, &T::wholeNumbers);
    f.Property("value", &T::value, &T::value);
    f.Property("direction", &T::direction, &T::direction)
        .Names({"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"});
}

}  // namespace engine
