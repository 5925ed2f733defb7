#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

/// A value between a minimum and a maximum, set by code or by pressing and
/// dragging along the slider. The value is always within the bounds (and a
/// whole number when asked); onValueChanged is raised only when it really
/// changes.
class Slider : public Selectable, public IDragHandler {
    ENGINE_TYPE(Slider)
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    /// Raised with the new value after every change, by code or by the player.
    Event<float> onValueChanged;

    float minValue() const { return minValue_; }
    void minValue(float value);
    float maxValue() const { return maxValue_; }
    void maxValue(float value);
    /// Values are rounded to whole numbers (ties to even).
    bool wholeNumbers() const { return wholeNumbers_; }
    void wholeNumbers(bool value);
    float value() const { return value_; }
    void value(float v) { Set(v, true); }
    /// The value as a fraction of the way from the minimum to the maximum (0 when they are equal). [0, 1]
    float normalizedValue() const;
    void normalizedValue(float t);
    /// Sets the value without raising onValueChanged.
    void SetValueWithoutNotify(float v) { Set(v, false); }

    /// Which way the value grows on screen.
    Direction direction() const { return direction_; }
    void direction(Direction value);
    /// The fill, stretched from the start of its parent to the value.
    RectTransform* fillRect() const { return fillRect_.Get(); }
    void fillRect(RectTransform* value);
    /// The handle, placed at the value along its parent.
    RectTransform* handleRect() const { return handleRect_.Get(); }
    void handleRect(RectTransform* value);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEnable() override;

private:
    void Set(float v, bool notify);
    float ClampValue(float v) const;
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& eventData);
    int axis() const { return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1; }
    bool reversed() const { return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom; }

    float minValue_ = 0;
    float maxValue_ = 1;
    bool wholeNumbers_ = false;
    float value_ = 0;
    Direction direction_ = Direction::LeftToRight;
    Ref<RectTransform> fillRect_;
    Ref<RectTransform> handleRect_;
};

}  // namespace engine
