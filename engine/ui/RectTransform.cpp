/*
 * Works out an element's place and size from its anchors, pivot and parent rectangle, and writes
 * the place into its Transform. SyncWithParent does this for one element from its parent's Layout;
 * SyncChain repeats it from the outermost ancestor down to this element. The Transform may also be
 * moved directly, so written_ remembers the position last set, and a difference is taken back into
 * anchoredPosition_. Parents must therefore be synced before children, and a setter syncs before
 * as well as after its change.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/core/Fields.h"
#include "engine/core/Platform.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {
bool Differs(float a, float b, float tolerance) { return std::fabs(a - b) > tolerance; }
}  // namespace

RectTransform& RectTransform::Of(SceneObject& object) {
    if (auto* rt = object.GetComponent<RectTransform>()) return *rt;
    return *object.AddComponent<RectTransform>();
}

SceneObject& CreateUIObject(std::string name, Transform* parent) {
    SceneObject& obj = SceneObject::Create(std::move(name), parent);
    obj.AddComponent<RectTransform>();
    return obj;
}

RectTransform* RectTransform::Find(const SceneObject& object) {
    // The name first: a short compare that rules out nearly every component before the type check.
    for (auto& c : object.components()) {
        const Component& component = *c;
        // The exact type is asked for, so a class derived from RectTransform would not be found.
        if (component.TypeName() == kTypeName && typeid(component) == typeid(RectTransform))
            return static_cast<RectTransform*>(c.get());
    }
    return nullptr;
}

void RectTransform::RefreshParts() const {
    // Any added component is the last one and has a new id; any removal shortens the list.
    const auto& components = gameObject().components();
    const InstanceId last = components.empty() ? 0 : components.back()->GetInstanceID();
    if (components.size() == parts_.count && last == parts_.last) return;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    for (auto& c : components) {
        // The first graphic and the first canvas in component order win.
        if (!graphic) graphic = dynamic_cast<Graphic*>(c.get());
        if (!canvas) canvas = dynamic_cast<Canvas*>(c.get());
    }
    parts_ = {Ref<Graphic>(graphic), Ref<Canvas>(canvas), components.size(), last};
}

Graphic* RectTransform::graphicOnObject() const {
    RefreshParts();
    return parts_.graphic.Get();
}

Canvas* RectTransform::canvasOnObject() const {
    RefreshParts();
    return parts_.canvas.Get();
}

bool RectTransform::DrivenByCanvas() const {
    Canvas* canvas = canvasOnObject();
    return canvas && canvas->isRootCanvas();
}

RectTransform::Layout RectTransform::DriveAsCanvas(const Canvas& canvas) const {
    // A root canvas spans the screen: its pivot at the centre, scaled so that
    // one canvas unit is scaleFactor pixels.
    const float s = canvas.scaleFactor();
    const Vector2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    const Vector3 centre(screen.x * 0.5f, screen.y * 0.5f, 0);
    Transform& t = transform();
    Transform* parent = t.parent();
    Vector3 scale(s);
    if (parent) {
        Vector3 ps = parent->lossyScale();
        // Dividing by the parent's scale makes the world scale come out as s: s = 2 under a parent
        // scaled by 4 gives 0.5. A parent scale of zero cannot be undone, so s is used as it is.
        scale = Vector3(ps.x != 0 ? s / ps.x : s, ps.y != 0 ? s / ps.y : s, ps.z != 0 ? s / ps.z : s);
    }
    // Tolerances, because a pose set through a parent never reads back exactly.
    const Vector3& ls = t.localScale();
    if (Differs(ls.x, scale.x, 1e-5f) || Differs(ls.y, scale.y, 1e-5f) || Differs(ls.z, scale.z, 1e-5f))
        t.localScale(scale);
    if (parent && Angle(t.rotation(), kQuaternionIdentity) > 1e-3f) t.rotation(kQuaternionIdentity);
    Vector3 p = parent ? t.position() : t.localPosition();
    if (Differs(p.x, centre.x, 1e-3f) || Differs(p.y, centre.y, 1e-3f) || Differs(p.z, centre.z, 1e-3f))
        t.position(centre);
    Vector3 lp = t.localPosition();
    anchoredPosition_ = Vector2(centre.x, centre.y);
    written_ = Vector2(lp.x, lp.y);
    // A screen of 1920 x 1080 at a scale factor of 2 makes a canvas of 960 x 540 units.
    return {screen / s, Vector2(0.5f)};
}

RectTransform::Layout RectTransform::SyncWithParent(const Layout* parent, bool canvasAbove,
                                                    const Canvas* ownCanvas) const {
    // Only a canvas with none above it spans the screen; a nested one is placed by its anchors
    // like any element.
    if (ownCanvas && !canvasAbove) return DriveAsCanvas(*ownCanvas);
    // On one axis: a parent 200 wide with pivot 0.5 starts at -100. Anchors 0 and 0.5 with an own
    // pivot of 0.5 put ref at -100 + 200 * 0.25 = -50, and a sizeDelta of 10 makes the width 200 *
    // 0.5 + 10 = 110.
    const Vector2 parentSize = parent ? parent->size : Vector2(0);
    const Vector2 parentPivot = parent ? parent->pivot : Vector2(0);
    // Where the anchors put the pivot when the anchored position is zero.
    const Vector2 ref = -parentPivot * parentSize + parentSize * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
    Transform& t = transform();
    const Vector3 lp = t.localPosition();
    // Relies on the Transform giving back exactly what was written. If only the parent's size
    // changed, the two still match, so the anchored position is kept and the element moves with
    // ref.
    if (lp.x != written_.x || lp.y != written_.y) anchoredPosition_ = Vector2(lp.x, lp.y) - ref;  // moved directly
    const Vector2 want = ref + anchoredPosition_;
    // The element's own z is kept, and an element already in place is not written again.
    if (lp.x != want.x || lp.y != want.y) t.localPosition(Vector3(want.x, want.y, lp.z));
    written_ = want;
    return {parentSize * (anchorMax_ - anchorMin_) + sizeDelta_, pivot_};
}

RectTransform::Layout RectTransform::SyncChain() const {
    // Outermost first: a child's place depends on its parent's size and pose.
    SceneObject* chain[64];
    int n = 0;
    // The array limits the chain to 64 objects, this one included.
    for (SceneObject* o = &gameObject(); o && n < 64; o = o->parentObject()) chain[n++] = o;
    Layout parentLayout;
    bool parentHasRect = false, canvasAbove = false;
    for (int i = n - 1; i >= 0; --i) {
        SceneObject* o = chain[i];
        const RectTransform* rt = i == 0 ? this : Find(*o);
        const Canvas* canvas = rt ? rt->canvasOnObject() : o->GetComponent<Canvas>();
        if (rt) parentLayout = rt->SyncWithParent(parentHasRect ? &parentLayout : nullptr, canvasAbove, canvas);
        // An ancestor without a rectangle breaks the line: the next one down is placed as if it
        // had no parent rectangle.
        parentHasRect = rt != nullptr;
        canvasAbove = canvasAbove || canvas;
    }
    return parentLayout;
}

void RectTransform::Sync() const { SyncChain(); }

Vector2 RectTransform::pivot() const { return DrivenByCanvas() ? Vector2(0.5f) : pivot_; }

void RectTransform::pivot(const Vector2& value) {
    // Takes in a direct move while the old pivot still holds; after the change it would be
    // measured against the wrong reference point. The setters for size and anchors do the same.
    Sync();
    pivot_ = value;
    Sync();
}

Vector2 RectTransform::sizeDelta() const { return DrivenByCanvas() ? SyncChain().size : sizeDelta_; }

void RectTransform::sizeDelta(const Vector2& value) {
    Sync();
    sizeDelta_ = value;
    Sync();
}

void RectTransform::anchorMin(const Vector2& value) {
    Sync();
    anchorMin_ = value;
    Sync();
}

void RectTransform::anchorMax(const Vector2& value) {
    Sync();
    anchorMax_ = value;
    Sync();
}

Vector2 RectTransform::anchoredPosition() const {
    Sync();
    return anchoredPosition_;
}

void RectTransform::anchoredPosition(const Vector2& value) {
    Sync();
    anchoredPosition_ = value;
    Sync();
}

// The lower-left corner measured from the lower anchor: anchored position 10, size 40 and pivot
// 0.5 give 10 - 20 = -10.
Vector2 RectTransform::offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }

void RectTransform::offsetMin(const Vector2& value) {
    // Only this corner moves. Taking that example from -10 to -20, offset is -10, the size grows
    // to 50 and the anchored position becomes 5, so offsetMax stays at 5 + 25 = 30.
    Vector2 offset = value - offsetMin();
    sizeDelta_ -= offset;
    anchoredPosition_ += offset * (Vector2(1) - pivot_);
    Sync();
}

Vector2 RectTransform::offsetMax() const { return anchoredPosition() + sizeDelta_ * (Vector2(1) - pivot_); }

void RectTransform::offsetMax(const Vector2& value) {
    // The mirror case: the size grows by the offset and the lower-left corner stays put.
    Vector2 offset = value - offsetMax();
    sizeDelta_ += offset;
    anchoredPosition_ += offset * pivot_;
    Sync();
}

Rect RectTransform::rect() const {
    Layout l = SyncChain();
    Vector2 min = -l.pivot * l.size;
    return {min.x, min.y, l.size.x, l.size.y};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = static_cast<int>(axis);
    SceneObject* parent = gameObject().parentObject();
    RectTransform* parentRect = parent ? Find(*parent) : nullptr;
    float parentSize = parentRect ? parentRect->rect().size()[i] : 0.0f;
    Vector2 delta = sizeDelta_;
    // Takes off what the anchors already contribute: in a parent 200 wide with anchors 0 and 0.5,
    // a size of 130 needs a delta of 30. Without a parent rectangle the delta is the size itself.
    delta[i] = size - parentSize * (anchorMax_[i] - anchorMin_[i]);
    sizeDelta(delta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const int i = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool far = edge == Edge::Top || edge == Edge::Right;
    Sync();
    // With both anchors on the one edge the parent's size adds nothing, so sizeDelta_ is the full
    // size on this axis.
    anchorMin_[i] = anchorMax_[i] = far ? 1.0f : 0.0f;
    sizeDelta_[i] = size;
    // Inset 10, size 40 and pivot 0.5 put the pivot at 30 from a left edge and at -30 from a right
    // edge.
    anchoredPosition_[i] = far ? -inset - size * (1 - pivot_[i]) : inset + size * pivot_[i];
    Sync();
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    Rect r = rect();
    const Transform& t = transform();
    // Lower left, upper left, upper right, lower right.
    return {t.TransformPoint({r.xMin(), r.yMin(), 0}), t.TransformPoint({r.xMin(), r.yMax(), 0}),
            t.TransformPoint({r.xMax(), r.yMax(), 0}), t.TransformPoint({r.xMax(), r.yMin(), 0})};
}

Rect RectTransform::screenRect() const {
    auto corners = GetWorldCorners();
    // Takes the extremes of all four corners, since under rotation any of them may be the
    // outermost; the result is the box around the element.
    Vector2 mn(corners[0]), mx(corners[0]);
    for (const Vector3& c : corners) {
        mn = glm::min(mn, Vector2(c));
        mx = glm::max(mx, Vector2(c));
    }
    return Rect::MinMaxRect(mn.x, mn.y, mx.x, mx.y);
}

// Uses the Transform as it stands, so callers sync first.
bool RectTransform::ToLocal(const Vector2& p, Vector2& local) const {
    const Matrix4x4& m = transform().localToWorldMatrix();
    // Interface elements are seldom rotated: undo translation and scale without inverting the matrix.
    if (m[0][1] == 0 && m[0][2] == 0 && m[1][0] == 0 && m[1][2] == 0 && m[0][0] != 0 && m[1][1] != 0) {
        // Matrices are indexed by column, so m[3] is the translation: a point at 130 with
        // translation 100 and scale 2 gives 15.
        local = Vector2((p.x - m[3][0]) / m[0][0], (p.y - m[3][1]) / m[1][1]);
        return true;
    }
    Vector3 l = Vector3(glm::inverse(m) * Vector4(p, 0, 1));
    // A matrix with no inverse, as with a zero scale, yields values that are not finite; local is
    // then left untouched.
    if (!std::isfinite(l.x) || !std::isfinite(l.y)) return false;
    local = Vector2(l.x, l.y);
    return true;
}

bool RectTransform::ScreenPointToLocalPoint(const Vector2& screenPoint, Vector2& localPoint) const {
    Sync();
    return ToLocal(screenPoint, localPoint);
}

bool RectTransform::ContainsScreenPoint(const Vector2& screenPoint) const {
    Rect r = rect();  // syncs
    Vector2 local;
    return ToLocal(screenPoint, local) && r.Contains(local);
}

ENGINE_FIELDS(RectTransform) {
    // Set through the accessors, so a value written this way also syncs the element.
    f.Property("anchorMin", &T::anchorMin, &T::anchorMin).Range(0, 1);
    f.Property("anchorMax", &T::anchorMax, &T::anchorMax).Range(0, 1);
    f.Property("pivot", &T::pivot, &T::pivot);
    f.Property("anchoredPosition", &T::anchoredPosition, &T::anchoredPosition).Unit("units");
    f.Property("sizeDelta", &T::sizeDelta, &T::sizeDelta).Unit("units");
}

}  // namespace engine
