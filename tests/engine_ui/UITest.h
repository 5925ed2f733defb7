#pragma once
// Shared scene for the interface tests: a screen-filling canvas, widgets
// placed by their screen rectangle, and a handler that records every pointer
// event it receives.

#include <string>
#include <vector>

#include "engine/ui/UI.h"

#include "EngineTest.h"

namespace ui_test {

/// Records "name.Event(pointerId)" lines into a shared list.
class Recorder : public engine::Behaviour,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IPointerClickHandler,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler,
                 public engine::IPointerEnterHandler,
                 public engine::IPointerExitHandler {
    ENGINE_TYPE(Recorder)
public:
    std::vector<std::string>* trace = nullptr;
    std::vector<engine::Vector2> positions;  ///< Of every event, in order.

    void OnPointerDown(engine::PointerEventData& e) override { Note("Down", e); }
    void OnPointerUp(engine::PointerEventData& e) override { Note("Up", e); }
    void OnPointerClick(engine::PointerEventData& e) override { Note("Click", e); }
    void OnBeginDrag(engine::PointerEventData& e) override { Note("BeginDrag", e); }
    void OnDrag(engine::PointerEventData& e) override { Note("Drag", e); }
    void OnEndDrag(engine::PointerEventData& e) override { Note("EndDrag", e); }
    void OnPointerEnter(engine::PointerEventData& e) override { Note("Enter", e); }
    void OnPointerExit(engine::PointerEventData& e) override { Note("Exit", e); }

private:
    void Note(const char* what, const engine::PointerEventData& e) {
        positions.push_back(e.position);
        if (trace) trace->push_back(name() + "." + what + "(" + std::to_string(e.pointerId) + ")");
    }
};

/// Press, release and click only: no drag handler, like a plain button relay.
class PressRecorder : public engine::Behaviour,
                      public engine::IPointerDownHandler,
                      public engine::IPointerUpHandler,
                      public engine::IPointerClickHandler {
    ENGINE_TYPE(PressRecorder)
public:
    std::vector<std::string>* trace = nullptr;
    void OnPointerDown(engine::PointerEventData& e) override { Note("Down", e); }
    void OnPointerUp(engine::PointerEventData& e) override { Note("Up", e); }
    void OnPointerClick(engine::PointerEventData& e) override { Note("Click", e); }

private:
    void Note(const char* what, const engine::PointerEventData& e) {
        if (trace) trace->push_back(name() + "." + what + "(" + std::to_string(e.pointerId) + ")");
    }
};

class UITest : public testing_support::EngineTest {
protected:
    std::vector<std::string> trace;

    /// A root canvas over the whole screen (1920 x 1080 by default).
    engine::Canvas& MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        auto& obj = engine::CreateUIObject(name);
        auto* canvas = obj.AddComponent<engine::Canvas>();
        canvas->sortingOrder(sortingOrder);
        return *canvas;
    }

    /// An element whose rectangle is r, measured from the lower-left corner of its parent's (the screen, for the
    /// canvas).
    engine::SceneObject& MakeRect(const std::string& name, engine::Transform& parent, const engine::Rect& r) {
        auto& obj = engine::CreateUIObject(name, &parent);
        auto& rt = *obj.GetComponent<engine::RectTransform>();
        rt.anchorMin({0, 0});
        rt.anchorMax({0, 0});
        rt.pivot({0, 0});
        rt.sizeDelta(r.size());
        rt.anchoredPosition(r.position());
        return obj;
    }

    /// An image (a ray-cast target) placed like MakeRect.
    engine::Image& MakeImage(const std::string& name, engine::Transform& parent, const engine::Rect& r) {
        return *MakeRect(name, parent, r).AddComponent<engine::Image>();
    }

    Recorder& AddRecorder(engine::SceneObject& obj) {
        auto* r = obj.AddComponent<Recorder>();
        r->trace = &trace;
        return *r;
    }

    engine::EventSystem& events() { return *engine::EventSystem::current(); }

    std::vector<std::string> HitNames(const engine::Vector2& p) {
        std::vector<std::string> names;
        for (auto& hit : events().RaycastAll(p)) names.push_back(hit.gameObject->name());
        return names;
    }

    // Input, one frame each.
    void TouchDown(int finger, engine::Vector2 p) { input().TouchDown(finger, p), Tick(); }
    void TouchMove(int finger, engine::Vector2 p) { input().TouchMove(finger, p), Tick(); }
    void TouchUp(int finger) { input().TouchUp(finger), Tick(); }
    void MouseDown(engine::Vector2 p) { input().MouseMove(p), input().MouseButton(0, true), Tick(); }
    void MouseMove(engine::Vector2 p) { input().MouseMove(p), Tick(); }
    void MouseUp() { input().MouseButton(0, false), Tick(); }
};

}  // namespace ui_test
