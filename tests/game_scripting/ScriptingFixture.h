#pragma once
// Scene pieces the scripting tests share: a level counter with named steps,
// a visitor collider to hand to trigger hooks, and a probe that reports frame
// hooks. Trigger volumes, walkers and the flashlight come from the flow fixture.

#include <functional>
#include <memory>
#include <string>

#include "engine/physics/BoxCollider.h"
#include "game/core/Counter.h"
#include "game/core/Iteration.h"

#include "game_flow/FlowFixture.h"

namespace scripting_test {

/// Calls the hooks it is given; lets a test act inside a frame and look before its end.
class Probe : public engine::Behaviour {
    ENGINE_TYPE(Probe)
public:
    std::function<void()> onUpdate, onLateUpdate, onDestroy;
    void Update() override {
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override {
        if (onLateUpdate) onLateUpdate();
    }
    void OnDestroy() override {
        if (onDestroy) onDestroy();
    }
};

class ScriptingTest : public flow_test::FlowTest {
protected:
    std::shared_ptr<game::Counter> counter = std::make_shared<game::Counter>(0);

    /// An Iteration naming step value of the given counter (counter may be empty), on obj.
    game::Iteration& AddStep(engine::SceneObject& obj, int value, std::shared_ptr<game::Counter> c) {
        auto* step = obj.AddComponent<game::Iteration>();
        step->counter = std::move(c);
        step->iteraton = value;
        return *step;
    }
    game::Iteration& MakeStep(int value) { return AddStep(Make("Step" + std::to_string(value)), value, counter); }

    /// A plain collider, for handing straight to a trigger hook.
    engine::Collider& Visitor(const std::string& name = "Visitor") {
        return *Make(name).AddComponent<engine::BoxCollider>();
    }

    int Count(const std::string& text, engine::LogType type = engine::LogType::Error) const {
        return log().Count(text, type);
    }
};

}  // namespace scripting_test
