/*
 * Builds tweens over one property of an interface element. Each function hands Tween::To a getter,
 * a setter, the end value and the duration, then binds the result with SetTarget. Both lambdas
 * resolve their own Ref copy on every call, so no raw pointer is kept between steps.
 */
#include "engine/ui/UITweens.h"

#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace engine {

// The getters and setters hold Refs, not the element: a bound tween dies with
// its target, and a stale call must still read as nothing rather than crash.

TweenHandle DOFade(Graphic& target, float endAlpha, float duration) {
    Ref<Graphic> ref(target);
    return Tween::To([ref] { return ref ? ref.Get()->color().a : 0.0f; },
                     [ref](float a) {
                         // Reads the colour afresh at each step and replaces only alpha, so RGB
                         // changes made meanwhile survive. DOColor writes alpha too, so the two on
                         // one graphic overwrite each other's alpha.
                         if (Graphic* g = ref.Get()) g->color(g->color().WithAlpha(a));
                     },
                     endAlpha, duration)
        .SetTarget(target);
}

TweenHandle DOColor(Graphic& target, const Color& endValue, float duration) {
    Ref<Graphic> ref(target);
    return Tween::To([ref] { return ref ? ref.Get()->color() : Color{}; },
                     [ref](Color c) {
                         if (Graphic* g = ref.Get()) g->color(c);
                     },
                     endValue, duration)
        .SetTarget(target);
}

TweenHandle DOAnchorPos(RectTransform& target, const Vector2& endValue, float duration, bool snapping) {
    Ref<RectTransform> ref(target);
    return Tween::To([ref] { return ref ? ref.Get()->anchoredPosition() : Vector2(0); },
                     [ref, snapping](Vector2 v) {
                         // Rounds each component on write, a fractional end value included: (10.4,
                         // 3.7) is set as (10, 4).
                         if (RectTransform* rt = ref.Get()) rt->anchoredPosition(snapping ? glm::round(v) : v);
                     },
                     endValue, duration)
        .SetTarget(target);
}

TweenHandle DOValue(Slider& target, float endValue, float duration) {
    Ref<Slider> ref(target);
    return Tween::To([ref] { return ref ? ref.Get()->value() : 0.0f; },
                     [ref](float v) {
                         if (Slider* s = ref.Get()) s->value(v);
                     },
                     endValue, duration)
        .SetTarget(target);
}

}  // namespace engine
