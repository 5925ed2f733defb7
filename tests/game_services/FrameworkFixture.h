#pragma once
// Shared pieces of the framework-screen tests: a recording host in every test,
// the info lines of the log, frames of real time, and small interface builders.

#include <memory>
#include <string>
#include <vector>

#include "engine/host/Host.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include "GameTest.h"

namespace framework_test {

using Args = std::vector<std::string>;

class FrameworkTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        UseRecordingHost();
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

    static engine::Text* LabelOf(engine::Button& button) { return button.GetComponentInChildren<engine::Text>(true); }
};

}  // namespace framework_test
