#pragma once
// Tweens of interface elements, bound to the element: they die with it.

#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class Graphic;
class RectTransform;
class Slider;

/// Fades the graphic's alpha, keeping its colour.
TweenHandle DOFade(Graphic& target, float endAlpha, float duration);
TweenHandle DOColor(Graphic& target, const Color& endValue, float duration);
/// Moves the anchored position; with snapping every step lands on whole units.
TweenHandle DOAnchorPos(RectTransform& target, const Vector2& endValue, float duration, bool snapping = false);
/// Moves a slider's value (raising its onValueChanged on each change).
TweenHandle DOValue(Slider& target, float endValue, float duration);

}  // namespace engine
