// The interacter's per-frame work: one ray cast ahead plus the state step,
// among a room of boxes, looking at nothing and at an interactable.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/UI.h"
#include "game/core/GameUIManager.h"
#include "game/interaction/InteractText.h"
#include "game/interaction/Interactable.h"
#include "game/interaction/Interacter.h"

#include "BenchSupport.h"

using namespace engine;

namespace {

RuntimeOptions Quiet() { return bench_support::QuietOptions(); }

// n boxes on a ring 4 units out, every other one usable; the view at the centre.
game::Interacter& MakeRoom(int n) {
    {
        BuildScope scope;
        auto& ui = CreateUIObject("UI");
        ui.AddComponent<game::GameUIManager>();
        CreateUIObject("InteractText", &ui.transform()).AddComponent<game::InteractText>();
    }
    for (int i = 0; i < n; ++i) {
        auto& box = SceneObject::Create("Box");
        box.transform().position(Quaternion(Euler(0, 360.0f * static_cast<float>(i) / static_cast<float>(n), 0)) *
                                 Vector3(0, 0, 4));
        box.AddComponent<BoxCollider>()->size({0.5f, 0.5f, 0.5f});
        if (i % 2 == 0) box.AddComponent<game::Interactable>()->interactText = "Use";
    }
    BuildScope scope;
    auto* interacter = SceneObject::Create("View").AddComponent<game::Interacter>();
    interacter->interactRadius = 5;
    return *interacter;
}

// The Update pass with the view on a usable box (arg 1) or on empty space between boxes (arg 0).
void BM_InteracterUpdate(benchmark::State& state) {
    Runtime runtime(Quiet());
    game::Interacter& view = MakeRoom(64);
    view.transform().rotation(Euler(0, state.range(0) ? 0.0f : 360.0f / 128.0f, 0));
    runtime.Tick(0.02f);
    for (auto _ : state) runtime.UpdatePass();
    state.counters["interacting"] = view.interacting;
}
BENCHMARK(BM_InteracterUpdate)->Arg(0)->Arg(1);

}  // namespace
