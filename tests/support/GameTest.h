#pragma once
// The game tests' shared fixture: the engine fixture plus the scene pieces
// every subsystem's tests build the same way (boxes, trigger visitors,
// interface rectangles in screen pixels, a touch a frame, silent clips).
// Each subsystem's fixture derives from it and adds only its own pieces.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/host/Host.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/UI.h"

#include "EngineTest.h"

namespace testing_support {

class GameTest : public EngineTest {
protected:
    using Vector2 = engine::Vector2;
    using Vector3 = engine::Vector3;

    /// A clip of the given length with no samples.
    static std::shared_ptr<engine::AudioClip> Clip(const std::string& name, float seconds = 1) {
        return engine::AudioClip::CreateWithoutSamples(name, seconds);
    }

    /// A box collider on a new root object, placed and turned (degrees).
    engine::BoxCollider& Box(const std::string& name, Vector3 position, Vector3 size, Vector3 euler = Vector3(0),
                             const std::string& tag = "Untagged") {
        auto& obj = Make(name);
        obj.tag(tag);
        obj.transform().position(position);
        obj.transform().eulerAngles(euler);
        auto* box = obj.AddComponent<engine::BoxCollider>();
        box->size(size);
        return *box;
    }
    /// Something to send into a trigger volume: an object with a unit box.
    engine::Collider& Visitor(const std::string& name = "Visitor") {
        return *Make(name).AddComponent<engine::BoxCollider>();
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

    /// Puts a recording host in place of the phone's; its calls are in `host`.
    void UseRecordingHost() {
        host = std::make_shared<engine::RecordingHost>();
        engine::Host::Use(host);
    }

    /// Info lines in order.
    std::vector<std::string> Infos() const {
        std::vector<std::string> out;
        for (const auto& line : log().lines())
            if (line.type == engine::LogType::Info) out.push_back(line.text);
        return out;
    }
    /// Error lines containing the text.
    int ErrorsWith(const std::string& part) const { return log().Count(part, engine::LogType::Error); }

    std::shared_ptr<engine::RecordingHost> host;  ///< Empty until UseRecordingHost.
};

}  // namespace testing_support
