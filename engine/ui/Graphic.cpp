/*
 * Ties a graphic to the rectangle and canvas it depends on: waking adds a RectTransform if the
 * object has none, and Raycast tests a screen point against it.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform& Graphic::rectTransform() { return RectTransform::Of(gameObject()); }

Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(); }

bool Graphic::Raycast(const Vector2& screenPoint) const {
    if (!raycastTarget_ || !isActiveAndEnabled()) return false;
    Canvas* c = canvas();
    if (!c || !c->isActiveAndEnabled()) return false;
    // Only looked up, not added: without a rectangle the point counts as a miss.
    RectTransform* rt = GetComponent<RectTransform>();
    return rt && rt->ContainsScreenPoint(screenPoint);
}

void Graphic::Awake() { rectTransform(); }

ENGINE_FIELDS(Graphic) {
    f.Property("color", &T::color, &T::color).Range(0, 1);
    f.Property("raycastTarget", &T::raycastTarget, &T::raycastTarget);
}

}  // namespace engine
