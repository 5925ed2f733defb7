#pragma once

#include <map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class Canvas;
class SceneObject;

/// The interface's input service: at the start of every frame, after input is
/// latched and before any Update, it turns touches (pointer id = finger id)
/// and mouse buttons (pointer -1 left, -2 right, -3 middle) into pointer
/// events on the interface elements under them, and keeps the selected
/// object. So a component that asks in Update what was pressed this frame
/// already gets the answer.
///
/// Events go to the nearest object, from the topmost element under the
/// pointer up through its ancestors, that has an enabled handler for them
/// (every such handler on that object is called). A click is a press and a
/// release over the same click handler. A press drags once the pointer moves
/// pixelDragThreshold pixels from where it went down.
class EventSystem final : public Service {
public:
    explicit EventSystem(Runtime& runtime);
    ~EventSystem() override;

    /// The event system of the live runtime (made on first use); nullptr when no runtime lives.
    static EventSystem* current();

    /// The selectable pressed last (pressing anything else clears it); nullptr when none.
    SceneObject* currentSelectedGameObject() const { return selected_.Get(); }
    /// Selects an object (nullptr clears the selection).
    void SetSelectedGameObject(SceneObject* selected) { selected_ = selected; }

    /// Distance a pressed pointer moves before it starts a drag, pixels. [>= 0]
    float pixelDragThreshold = 10;
    /// Longest gap between two presses of one object that counts them as a double click, seconds of real time. [>= 0]
    float doubleClickTime = 0.3f;

    /// Every ray-cast target under a screen point, topmost first: higher canvas
    /// sorting order first, then elements drawn later (children over their
    /// parent, later siblings over earlier ones) over earlier ones.
    std::vector<RaycastResult> RaycastAll(const Vector2& screenPosition);
    void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results);
    /// Whether the pointer is over an interface element (the mouse by default).
    bool IsPointerOverGameObject(int pointerId = -1) const;
    /// The state of a pointer that has been seen, nullptr otherwise.
    const PointerEventData* GetPointerEventData(int pointerId) const;

    /// Brings the Transforms of every canvas's elements in line with their rectangles.
    void UpdateLayout();

    /// Enabled root canvases on active objects, in the order they were registered.
    std::vector<Canvas*> RootCanvases();

    void RegisterCanvas(Canvas& canvas);
    void UnregisterCanvas(Canvas& canvas);

    void OnPhase(FramePhase phase) override;

private:
    struct Pointer {
        PointerEventData data;
        bool pressed = false;
        bool touch = false;
        Ref<SceneObject> lastPress;  // for double clicks
    };
    struct Hit {
        RaycastResult result;
        InstanceId canvasId;
    };

    struct WalkState {
        Vector2 point;
        int order = 0;  // drawing order so far
    };
    void Walk(SceneObject& object, WalkState& walk, int sortingOrder, InstanceId canvasId, bool isRoot,
              const void* parentLayout);
    static void SyncTree(SceneObject& object, const void* parentLayout, bool canvasAbove);
    SceneObject* RaycastPointer(PointerEventData& data);

    void ProcessTouches();
    void ProcessMouse(bool touchesThisFrame);
    void Press(Pointer& pointer, const Vector2& position, InputButton button);
    void Move(Pointer& pointer, const Vector2& position);
    void Release(Pointer& pointer, const Vector2& position, bool allowClick);
    void UpdateHover(PointerEventData& data, SceneObject* over);

    std::vector<Ref<Canvas>> canvases_;
    std::map<int, Pointer> pointers_;
    Ref<SceneObject> selected_;
    std::vector<Hit> hits_;  // scratch for ray casts
    Vector2 lastMousePosition_{0};
    bool mouseSeen_ = false;
};

}  // namespace engine
