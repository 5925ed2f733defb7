#pragma once
// Scene pieces the menu and touch-control tests share: a screen-space canvas,
// rectangles and images placed in pixels, and a recording host.

#include <memory>
#include <string>

#include "EngineTest.h"
#include "engine/host/Host.h"
#include "engine/ui/UI.h"

namespace menu_test {

using engine::Vector2;
using engine::Vector3;

class MenuTest : public testing_support::EngineTest {
protected:
    std::shared_ptr<engine::RecordingHost> host;

    void SetUp() override {
        EngineTest::SetUp();
        host = std::make_shared<engine::RecordingHost>();
        engine::Host::Use(host);
    }

    engine::Canvas& MakeCanvas(const std::string& name = "Canvas") {
        auto& obj = engine::CreateUIObject(name);
        return *obj.AddComponent<engine::Canvas>();
    }
    /// An element centred at a point of its parent's rectangle (measured from the lower-left corner).
    engine::SceneObject& MakeRect(const std::string& name, engine::Transform& parent, Vector2 center, Vector2 size) {
        auto& obj = engine::CreateUIObject(name, &parent);
        auto& rt = *obj.GetComponent<engine::RectTransform>();
        rt.anchorMin({0, 0});
        rt.anchorMax({0, 0});
        rt.pivot({0.5f, 0.5f});
        rt.sizeDelta(size);
        rt.anchoredPosition(center);
        return obj;
    }
    engine::SceneObject& MakeImage(const std::string& name, engine::Transform& parent, Vector2 center, Vector2 size) {
        auto& obj = MakeRect(name, parent, center, size);
        obj.AddComponent<engine::Image>();
        return obj;
    }

    // Input, one frame each.
    void Down(int finger, Vector2 p) { input().TouchDown(finger, p), Tick(); }
    void MoveTo(int finger, Vector2 p) { input().TouchMove(finger, p), Tick(); }
    void Up(int finger) { input().TouchUp(finger), Tick(); }

    static Vector2 XY(const Vector3& v) { return {v.x, v.y}; }
};

}  // namespace menu_test
