// The event system's ray cast over a canvas of 200 widgets, and a frame of
// pointer handling (a finger dragging) on it.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/UI.h"

using namespace engine;

namespace {

struct QuietRuntime {
    Runtime runtime{[] {
        RuntimeOptions o;
        o.logToStderr = false;
        o.settingsPath = "/dev/null";
        return o;
    }()};
};

SceneObject& MakeWidget(const char* name, Transform& parent, const Rect& r) {
    auto& obj = CreateUIObject(name, &parent);
    auto& rt = *obj.GetComponent<RectTransform>();
    rt.anchorMin({0, 0});
    rt.anchorMax({0, 0});
    rt.pivot({0, 0});
    rt.sizeDelta(r.size());
    rt.anchoredPosition(r.position());
    obj.AddComponent<Image>();
    return obj;
}

// 100 buttons with a label each (200 widgets) in a 10 x 10 grid under one panel.
void BuildGrid() {
    auto& canvasObj = CreateUIObject("Canvas");
    canvasObj.AddComponent<Canvas>();
    auto& panel = CreateUIObject("Panel", &canvasObj.transform());
    for (int i = 0; i < 100; ++i) {
        Rect r(static_cast<float>(i % 10) * 190, static_cast<float>(i / 10) * 105, 180, 100);
        auto& button = MakeWidget("Button", panel.transform(), r);
        button.AddComponent<Button>();
        MakeWidget("Text", button.transform(), {10, 10, 160, 80});
    }
}

// 200 full-screen widgets stacked: every one is under every point.
void BuildStack() {
    auto& canvasObj = CreateUIObject("Canvas");
    canvasObj.AddComponent<Canvas>();
    for (int i = 0; i < 200; ++i) MakeWidget("Layer", canvasObj.transform(), {0, 0, 1920, 1080});
}

void BM_UIRaycastGrid(benchmark::State& state) {
    QuietRuntime q;
    BuildGrid();
    EventSystem& es = *EventSystem::current();
    std::vector<RaycastResult> results;
    PointerEventData data;
    data.position = {1000, 500};
    for (auto _ : state) {
        es.RaycastAll(data, results);
        benchmark::DoNotOptimize(results.data());
    }
    state.counters["hits"] = static_cast<double>(results.size());
}
BENCHMARK(BM_UIRaycastGrid);

void BM_UIRaycastStack(benchmark::State& state) {
    QuietRuntime q;
    BuildStack();
    EventSystem& es = *EventSystem::current();
    std::vector<RaycastResult> results;
    PointerEventData data;
    data.position = {960, 540};
    for (auto _ : state) {
        es.RaycastAll(data, results);
        benchmark::DoNotOptimize(results.data());
    }
    state.counters["hits"] = static_cast<double>(results.size());
}
BENCHMARK(BM_UIRaycastStack);

// A whole frame while a finger drags across the grid: layout, ray cast, events.
void BM_UIFrameWithDrag(benchmark::State& state) {
    QuietRuntime q;
    BuildGrid();
    q.runtime.input().TouchDown(0, {100, 50});
    q.runtime.Tick(0.02f);
    float x = 100;
    for (auto _ : state) {
        x = x > 1800 ? 100 : x + 7;
        q.runtime.input().TouchMove(0, {x, 50});
        q.runtime.Tick(0.02f);
    }
}
BENCHMARK(BM_UIFrameWithDrag);

}  // namespace
