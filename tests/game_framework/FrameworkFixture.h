#pragma once
// Shared pieces of the framework-screen tests: a recording host in every test,
// the info lines of the log, frames of real time, and small interface builders.

#include <memory>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/host/Host.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace framework_test {

using Args = std::vector<std::string>;

class FrameworkTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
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

    /// Ticks frames of `step` real seconds until `seconds` have passed.
    void Seconds(float seconds, float step = 0.1f) {
        const int frames = static_cast<int>(seconds / step + 0.5f);
        Ticks(frames, step);
    }

    /// A UI object with an image and a button, labelled by a text child.
    engine::Button& MakeButton(const std::string& name, engine::Transform* parent, const std::string& label = "") {
        engine::SceneObject& obj = engine::CreateUIObject(name, parent);
        obj.AddComponent<engine::Image>();
        engine::Button& button = *obj.AddComponent<engine::Button>();
        engine::SceneObject& text = engine::CreateUIObject("Text", &obj.transform());
        text.AddComponent<engine::Text>()->text(label);
        return button;
    }

    static engine::Text* LabelOf(engine::Button& button) {
        return button.GetComponentInChildren<engine::Text>(true);
    }

    std::shared_ptr<engine::RecordingHost> host;
};

}  // namespace framework_test
