// 500 animators advancing one frame: state machine, clip events, curves and the IK pass.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/animation/Animation.h"
#include "engine/core/Engine.h"

namespace {

class BenchLamp : public engine::Behaviour {
    ENGINE_TYPE(BenchLamp)
public:
    float intensity = 0;
    int events = 0;
    void Tick() { ++events; }
};
// The clips in MakeController find this field and method by these strings, so a rename has to be
// made in both places.
ENGINE_ANIMATED(BenchLamp) { a.Float("intensity", &BenchLamp::intensity); }
ENGINE_MESSAGES(BenchLamp) { m.Op("Tick", &BenchLamp::Tick); }

class BenchLook : public engine::Behaviour {
    ENGINE_TYPE(BenchLook)
public:
    void OnAnimatorIK(int) override {
        auto* a = GetComponent<engine::Animator>();
        a->SetLookAtWeight(0.8f);
        a->SetLookAtPosition({3, 1.6f, 4});
        a->SetBoneLocalRotation(engine::HumanBodyBones::Spine, engine::Euler(10, 0, 0));
    }
};

// Both transitions test the one "walk" flag, If one way and IfNot the other, so flipping it sends
// an animator to the opposite state.
std::shared_ptr<engine::AnimatorController> MakeController() {
    using engine::AnimationCurve;
    auto idle = std::make_shared<engine::AnimationClip>("idle", 1.0f, true);
    idle->SetCurve("", "BenchLamp", "intensity", AnimationCurve::EaseInOut(0, 1, 1, 0.8f)).AddEvent(0.5f, "Tick");
    auto walk = std::make_shared<engine::AnimationClip>("walk", 0.8f, true);
    walk->SetCurve("", "BenchLamp", "intensity", AnimationCurve::Linear(0, 0.5f, 0.8f, 1));
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddBool("walk").AddFloat("speed", 1);
    c->AddState("idle", idle);
    c->AddState("walk", walk);
    c->AddTransition("idle", "walk").AddCondition(engine::AnimatorConditionMode::If, "walk").Duration(0.2f);
    c->AddTransition("walk", "idle").AddCondition(engine::AnimatorConditionMode::IfNot, "walk").Duration(0.2f);
    return c;
}

// Both benchmarks run this body; withIK adds only the two bones and BenchLook, so the gap between
// their times is the cost of the IK work.
void AnimatorsAdvancing(benchmark::State& state, bool withIK) {
    engine::RuntimeOptions options;
    options.logToStderr = false;
    engine::Runtime runtime(options);
    // One controller serves all 500 animators, while the walk flag is set on each animator
    // separately.
    auto controller = MakeController();
    std::vector<engine::Animator*> animators;
    for (int i = 0; i < 500; ++i) {
        engine::BuildScope scope;
        auto& obj = engine::SceneObject::Create("Walker");
        obj.AddComponent<BenchLamp>();
        auto* a = obj.AddComponent<engine::Animator>();
        a->runtimeAnimatorController(controller);
        if (withIK) {
            obj.AddComponent<BenchLook>();
            // The bones must exist under these names before MapBonesByName runs. The head sits 1 +
            // 0.6 = 1.6 above the walker, level with BenchLook's target.
            auto& spine = engine::SceneObject::Create("Spine", &obj.transform());
            spine.transform().localPosition({0, 1, 0});
            engine::SceneObject::Create("Head", &spine.transform()).transform().localPosition({0, 0.6f, 0});
            a->MapBonesByName();
        }
        animators.push_back(a);
    }
    // An untimed frame first, so start-up work stays out of the measurement.
    runtime.Tick(0.02f);
    int frame = 0;
    // The flips are timed along with the tick. At frame 30 the start index is 30 / 30 % 10 = 1, so
    // animators 1, 11, ... 491 flip, 50 in all; frame 60 starts at 2 and frame 300 at 0. Every
    // animator has flipped once after 300 frames.
    for (auto _ : state) {
        // Every 30 frames a tenth of them change their walk flag, so transitions keep happening.
        if (++frame % 30 == 0)
            for (std::size_t i = static_cast<std::size_t>(frame / 30 % 10); i < animators.size(); i += 10)
                animators[i]->SetBool("walk", !animators[i]->GetBool("walk"));
        runtime.Tick(0.02f);
    }
    // Counts one item per animator per frame, so the reported rate is animators advanced per
    // second.
    state.SetItemsProcessed(state.iterations() * 500);
}

void BM_Animation500Animators(benchmark::State& state) { AnimatorsAdvancing(state, false); }
void BM_Animation500AnimatorsWithIK(benchmark::State& state) { AnimatorsAdvancing(state, true); }

}  // namespace

BENCHMARK(BM_Animation500Animators)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Animation500AnimatorsWithIK)->Unit(benchmark::kMicrosecond);
