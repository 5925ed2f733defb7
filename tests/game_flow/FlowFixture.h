#pragma once
// Scene pieces the flow tests share: a flashlight with a real animator, a
// walker that enters trigger volumes, and a build of named scenes whose
// loads and unloads are recorded.

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/rendering/Light.h"
#include "game/effects/FlashLight.h"

#include "GameTest.h"

namespace flow_test {

/// The flashlight's animator data: "idle" drives animIntensity 1; clearing
/// "powerOn" goes (over blendSeconds) to "off", a 0.5 s clip that flickers the
/// intensity down to 0 and calls OnPowerOffAnimEnd at its end; setting it goes to
/// "on", a 0.3 s clip back up to 1, which then returns to "idle".
inline std::shared_ptr<engine::AnimatorController> FlashLightController(float blendSeconds = 0) {
    using engine::AnimatorConditionMode;
    auto idle = std::make_shared<engine::AnimationClip>("flash_idle", 1.0f, true);
    idle->SetCurve("", "FlashLight", "animIntensity", engine::AnimationCurve::Constant(0, 1, 1));
    auto off = std::make_shared<engine::AnimationClip>("flash_off", 0.5f, false);
    off->SetCurve("", "FlashLight", "animIntensity",
                  engine::AnimationCurve{{0, 1}, {0.1f, 0.2f}, {0.2f, 0.9f}, {0.3f, 0.1f}, {0.5f, 0}});
    off->AddEvent(0.5f, "OnPowerOffAnimEnd");
    auto on = std::make_shared<engine::AnimationClip>("flash_on", 0.3f, false);
    on->SetCurve("", "FlashLight", "animIntensity", engine::AnimationCurve::Linear(0, 0, 0.3f, 1));

    auto c = std::make_shared<engine::AnimatorController>();
    c->AddBool("powerOn", true);
    c->AddState("idle", idle);
    c->AddState("off", off);
    c->AddState("on", on);
    c->AddTransition("idle", "off").AddCondition(AnimatorConditionMode::IfNot, "powerOn").Duration(blendSeconds);
    c->AddTransition("off", "on").AddCondition(AnimatorConditionMode::If, "powerOn");
    c->AddTransition("on", "idle").ExitTime(1);
    c->AddTransition("on", "off").AddCondition(AnimatorConditionMode::IfNot, "powerOn");
    return c;
}

class FlowTest : public testing_support::GameTest {
protected:
    /// A flashlight object (light of base intensity 2 and range 10, its animator) under parent, set up before it wakes.
    game::FlashLight& MakeFlashLight(engine::Transform* parent = nullptr, float blendSeconds = 0) {
        engine::BuildScope scope;
        auto& obj = Make("FlashLight", parent);
        auto* light = obj.AddComponent<engine::Light>();
        light->type(engine::LightType::Spot);
        light->intensity(2);
        light->range(10);
        obj.AddComponent<engine::Animator>()->runtimeAnimatorController(FlashLightController(blendSeconds));
        auto* flash = obj.AddComponent<game::FlashLight>();
        flash->lightSource = light;
        flash->powerOnString = "powerOn";
        return *flash;
    }

    /// A character controller standing at feet, named name.
    engine::CharacterController& MakeWalker(const std::string& name, engine::Vector3 feet) {
        auto& obj = Make(name);
        obj.transform().position(feet);
        auto* cc = obj.AddComponent<engine::CharacterController>();
        cc->center({0, 1, 0});
        return *cc;
    }

    /// A trigger volume (a 4 x 2 x 1 box) at position, with component T set up by setup.
    template <typename T>
    T& MakeVolume(const std::string& name, engine::Vector3 position, const std::function<void(T&)>& setup = {}) {
        engine::BuildScope scope;
        auto& obj = Make(name);
        obj.transform().position(position);
        auto* box = obj.AddComponent<engine::BoxCollider>();
        box->size({4, 2, 1});
        box->isTrigger(true);
        T* t = obj.AddComponent<T>();
        if (setup) setup(*t);
        return *t;
    }

    /// Moves the controller by a constant velocity, one Move per frame.
    void Walk(engine::CharacterController& cc, engine::Vector3 velocity, int frames) {
        for (int i = 0; i < frames; ++i) {
            Tick();
            if (cc.gameObject().activeInHierarchy()) cc.Move(velocity * engine::Time::deltaTime());
        }
    }

    /// Info lines that start with prefix, in order.
    std::vector<std::string> InfoLines(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& line : log().lines())
            if (line.type == engine::LogType::Info && line.text.rfind(prefix, 0) == 0) out.push_back(line.text);
        return out;
    }
};

}  // namespace flow_test
