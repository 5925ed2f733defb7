// Touch routing: ten fingers, each bound to a stack of four controls, moving every
// frame and landing again every 30 frames (binding ray casts included).
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/ui/UI.h"
#include "game/input/JoyStickButton.h"
#include "game/input/TouchManager.h"

namespace {

// Measures the frame cost of touch routing by feeding ten scripted fingers into the engine's input
// over a grid of full-height controls. BenchControl only counts its callbacks, so the handlers add
// almost nothing to the time. The benchmark builds the canvas, optionally adds the router, then
// alternates writing touches and ticking one frame.
class BenchControl : public game::JoyStickButton {
    ENGINE_TYPE(BenchControl)
public:
    int calls = 0;
    void OnTouchBegan(engine::Vector2) override { ++calls; }
    void OnTouchMove(engine::Vector2) override { ++calls; }
    void OnTouchEnd(engine::Vector2) override { ++calls; }
};

void TouchRoutingFrame(benchmark::State& state) {
    engine::RuntimeOptions options;
    options.logToStderr = false;
    engine::Runtime runtime(options);
    auto& canvas = engine::CreateUIObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    for (int column = 0; column < 10; ++column) {
        for (int layer = 0; layer < 4; ++layer) {
            auto& obj = engine::CreateUIObject("Control", &canvas.transform());
            auto& rt = *obj.GetComponent<engine::RectTransform>();
            rt.anchorMin({0, 0});
            rt.anchorMax({0, 0});
            rt.sizeDelta({192, 1080});
            // Column centres sit at 96, 288 and so on up to 1824, so ten columns of 192 cover 1920
            // without overlapping; the four layers of a column share one place.
            rt.anchoredPosition({96.0f + 192.0f * static_cast<float>(column), 540});
            obj.AddComponent<engine::Image>();
            obj.AddComponent<BenchControl>()->swallowTouch = false;
        }
    }
    // Arg 0 is the same frame without the router: the event system's own share.
    if (state.range(0)) engine::SceneObject::Create("TouchManager").AddComponent<game::TouchManager>();
    runtime.Tick(0.02f);
    auto& input = runtime.input();
    int frame = 0;
    for (auto _ : state) {
        for (int f = 0; f < 10; ++f) {
            // Finger f keeps to the centre of column f. It lands at y 300 on step 0, climbs 10 a
            // frame to 580 on step 28, and lifts on step 29.
            engine::Vector2 p(96.0f + 192.0f * static_cast<float>(f), 300.0f + static_cast<float>(frame % 30) * 10.0f);
            if (frame % 30 == 0) input.TouchDown(f, p);
            else if (frame % 30 == 29) input.TouchUp(f);
            else input.TouchMove(f, p);
        }
        runtime.Tick(0.02f);
        ++frame;
    }
}
BENCHMARK(TouchRoutingFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
