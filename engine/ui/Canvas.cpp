/*
 * Works out a canvas's scale, nesting and screen rectangle, and keeps the canvas registered with
 * the event system while it is enabled. OnEnable syncs the rectangle before it registers the
 * canvas, and OnDisable takes back only the registration. The scale is worked out at each read, so
 * a new screen size or scaler setting shows at once.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Canvas::sortingOrder(int value) { sortingOrder_ = std::clamp(value, -32768, 32767); }

// An enabled scaler hides the stored factor: with 3 stored here and a scaler computing 2, this
// returns 2.
float Canvas::scaleFactor() const {
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled())
        return scaler->ComputeScaleFactor(
            Vector2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())));
    return scaleFactor_;
}

void Canvas::scaleFactor(float value) {
    // The negated test also refuses NaN, which fails every comparison; the old factor then stays.
    if (!(value > 0)) {
        Log::Error("Canvas on " + name() + ": scale factor must be above 0, got " + std::to_string(value));
        return;
    }
    scaleFactor_ = value;
}

bool Canvas::isRootCanvas() const {
    for (SceneObject* o = gameObject().parentObject(); o; o = o->parentObject())
        if (o->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    // The walk goes on past the first canvas found: each higher one replaces root, so the last
    // match is the outermost.
    for (SceneObject* o = gameObject().parentObject(); o; o = o->parentObject())
        if (auto* c = o->GetComponent<Canvas>()) root = c;
    return root;
}

Rect Canvas::pixelRect() const {
    return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

RectTransform& Canvas::rectTransform() { return RectTransform::Of(gameObject()); }

void Canvas::ForceUpdateCanvases() {
    // With no current event system this does nothing.
    if (EventSystem* es = EventSystem::current()) es->UpdateLayout();
}

void Canvas::Awake() { rectTransform(); }

void Canvas::OnEnable() {
    // Span the screen at once, so elements placed during set-up land in screen pixels.
    rectTransform().Sync();
    if (EventSystem* es = EventSystem::current()) es->RegisterCanvas(*this);
}

void Canvas::OnDisable() {
    // Find, not create: this also runs while the runtime tears the scenes down.
    if (Runtime* rt = Runtime::Current())
        if (auto* es = rt->FindService<EventSystem>()) es->UnregisterCanvas(*this);
}

ENGINE_FIELDS(Canvas) {
    f.Property("sortingOrder", &T::sortingOrder, &T::sortingOrder).Range(-32768, 32767);
    f.Property("overrideSorting", &T::overrideSorting, &T::overrideSorting);
    f.Property("renderMode", &T::renderMode, &T::renderMode).Names({"ScreenSpaceOverlay"});
    f.Property("scaleFactor", &T::scaleFactor, &T::scaleFactor).Unit("px").Min(0);
}

}  // namespace engine
