#pragma once
// What the animation tests share: a fixture that makes animators, and small
// components that record what clips and the IK pass do to them.

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animation.h"

#include "EngineTest.h"

namespace animation_test {

/// Records the operations animation events call on it.
class EventLog : public engine::Behaviour {
    ENGINE_TYPE(EventLog)
public:
    std::vector<std::string> calls;
    void Ping() { calls.push_back("Ping"); }
    void Say(std::string text) { calls.push_back("Say:" + text); }
    void Count(int n) { calls.push_back("Count:" + std::to_string(n)); }
    void Boom();
    /// Jumps its animator to "idle", as a handler that restores a state does.
    void BackToIdle();
    /// Takes its whole object away at once.
    void Vanish();
};

/// Fields that clips drive.
class Dial : public engine::Behaviour {
    ENGINE_TYPE(Dial)
public:
    float level = 0;
    float hidden = 0;  // not declared: clips cannot reach it
    bool lit = false;
    int notch = 0;
};

class AnimationTest : public testing_support::EngineTest {
protected:
    std::shared_ptr<engine::AnimatorController> controller = std::make_shared<engine::AnimatorController>();

    static std::shared_ptr<engine::AnimationClip> Clip(const std::string& name, float length, bool loop = false) {
        return std::make_shared<engine::AnimationClip>(name, length, loop);
    }
    /// An animator playing the fixture's controller, on a new object.
    engine::Animator& MakeAnimator(const std::string& name = "Rig") {
        return MakeWith<engine::Animator>(name,
                                          [this](engine::Animator& a) { a.runtimeAnimatorController(controller); });
    }
    static std::string State(const engine::Animator& a, int layer = 0) {
        return a.GetCurrentAnimatorStateInfo(layer).name;
    }
};

}  // namespace animation_test
