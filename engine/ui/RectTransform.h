#pragma once

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"

namespace engine {

/// The rectangle of an interface element, placed by anchors in its parent's
/// rectangle. It sits next to the object's Transform, which stays the
/// hierarchy and holds the resulting pose: the Transform's position is the
/// pivot in screen pixels (origin bottom left) for elements under a canvas.
///
/// The anchored position is kept in line with the Transform both ways:
/// setting it moves the Transform at once, and moving the Transform directly
/// (position, localPosition, re-parenting) is taken over as the new anchored
/// position. A change of the parent's size reaches the children's Transforms
/// when they are next read through their RectTransform, and for every element
/// at the start of each frame.
class RectTransform final : public Component {
    ENGINE_TYPE(RectTransform)
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    /// The object's rectangle, added when it has none.
    static RectTransform& Of(SceneObject& object);
    /// The object's rectangle, nullptr when it has none (cheaper than GetComponent).
    static RectTransform* Find(const SceneObject& object);

    /// Lower-left anchor as a fraction of the parent's rectangle. [0, 1] per axis
    Vector2 anchorMin() const { return anchorMin_; }
    void anchorMin(const Vector2& value);
    /// Upper-right anchor as a fraction of the parent's rectangle. [0, 1] per axis
    Vector2 anchorMax() const { return anchorMax_; }
    void anchorMax(const Vector2& value);
    /// The point the rectangle is placed and scaled about, as a fraction of its own size.
    Vector2 pivot() const;
    void pivot(const Vector2& value);
    /// The pivot's offset from the anchors' reference point, canvas units.
    Vector2 anchoredPosition() const;
    void anchoredPosition(const Vector2& value);
    /// The size beyond the distance between the anchors, canvas units (the size itself when the anchors meet).
    Vector2 sizeDelta() const;
    void sizeDelta(const Vector2& value);
    /// The lower-left corner's offset from the lower-left anchor.
    Vector2 offsetMin() const;
    void offsetMin(const Vector2& value);
    /// The upper-right corner's offset from the upper-right anchor.
    Vector2 offsetMax() const;
    void offsetMax(const Vector2& value);

    /// The rectangle in its own space, relative to the pivot, canvas units.
    Rect rect() const;
    /// Sets the size along an axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    /// Anchors to one edge of the parent, inset from it, with a size along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    /// The corners in world space: bottom left, top left, top right, bottom right.
    std::array<Vector3, 4> GetWorldCorners() const;
    /// The screen pixels the rectangle covers (the bounds of its corners).
    Rect screenRect() const;
    /// A screen point in the rectangle's own space; false if it has no inverse (a zero scale).
    bool ScreenPointToLocalPoint(const Vector2& screenPoint, Vector2& localPoint) const;
    bool ContainsScreenPoint(const Vector2& screenPoint) const;

    /// Brings the Transform (and those of the ancestors) in line with the anchored position and the parent's rectangle.
    void Sync() const;

private:
    friend class EventSystem;
    /// What a child needs of its synced parent.
    struct Layout {
        Vector2 size{0};
        Vector2 pivot{0};
    };
    /// Syncs this rectangle alone, its parent already synced (nullptr: the parent has no rectangle).
    Layout SyncWithParent(const Layout* parent, bool canvasAbove, const Canvas* ownCanvas) const;
    /// Syncs the chain from the outermost ancestor down to this one.
    Layout SyncChain() const;
    /// A screen point in the Transform's space, the Transform already synced.
    bool ToLocal(const Vector2& screenPoint, Vector2& localPoint) const;
    bool DrivenByCanvas() const;
    Layout DriveAsCanvas(const Canvas& canvas) const;
    // The graphic and the canvas on this object, looked up again only when its components change.
    Graphic* graphicOnObject() const;
    Canvas* canvasOnObject() const;
    void RefreshParts() const;
    struct Parts {
        Ref<Graphic> graphic;
        Ref<Canvas> canvas;
        std::size_t count = 0;
        InstanceId last = 0;
    };
    mutable Parts parts_;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.0f, 100.0f};
    mutable Vector2 anchoredPosition_{0, 0};
    // The local position last written; a different one means the Transform was moved directly.
    mutable Vector2 written_{0, 0};
};

/// A new scene object with a RectTransform, under a parent (local pose zero).
SceneObject& CreateUIObject(std::string name, Transform* parent = nullptr);

}  // namespace engine
