// Procedural body animation per frame: a skeleton of twitching bones, and
// monsters whose IK pass probes the ceiling and bends the spine.
#include <benchmark/benchmark.h>

#include "engine/animation/Animation.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "game/enemies/BoneJitterBehavior.h"
#include "game/enemies/MonsterIK.h"

#include "BenchSupport.h"

using namespace engine;

namespace {

RuntimeOptions Quiet() { return bench_support::QuietOptions(); }

// Whole frames of n twitching bones (holds of 0-0.1 s, so most frames blend or draw).
void BM_BoneJitterFrame(benchmark::State& state) {
    Runtime runtime(Quiet());
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        BuildScope scope;
        auto* b = SceneObject::Create("Bone").AddComponent<game::BoneJitterBehavior>();
        b->jitterOnStart = true;
        b->jitterMin = 0;
        b->jitterMax = 0.1f;
    }
    runtime.TickFrames(3, 0.02f);
    for (auto _ : state) runtime.Tick(0.02f);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_BoneJitterFrame)->Arg(1)->Arg(256);

// Whole frames of n monsters under a ceiling: ray probe in Update, spine bend in the IK pass.
void BM_MonsterIKFrame(benchmark::State& state) {
    Runtime runtime(Quiet());
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("idle", std::make_shared<AnimationClip>("idle", 1.0f, true));
    SceneObject::Create("Ceiling").AddComponent<BoxCollider>()->size({400, 1, 400});
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        BuildScope scope;
        auto& obj = SceneObject::Create("Monster");
        obj.transform().position({static_cast<float>(i % 16) * 2 - 16, -1.5f, static_cast<float>(i / 16) * 2});
        SceneObject::Create("Spine", &obj.transform());
        auto* anim = obj.AddComponent<Animator>();
        anim->runtimeAnimatorController(controller);
        anim->MapBonesByName();
        obj.AddComponent<game::MonsterIK>();
    }
    runtime.TickFrames(3, 0.02f);
    for (auto _ : state) runtime.Tick(0.02f);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_MonsterIKFrame)->Arg(1)->Arg(64);

}  // namespace
