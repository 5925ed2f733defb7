// What the retro picture costs a frame: the scale-up blit, the pool, and a
// whole rendering step with a low-resolution pass at phone screen size.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/Graphics.h"
#include "engine/rendering/RenderService.h"
#include "engine/rendering/RenderTarget.h"
#include "engine/rendering/RenderTexturePool.h"

using namespace engine;

namespace {

struct QuietRuntime {
    Runtime runtime{[] {
        RuntimeOptions o;
        o.logToStderr = false;
        // Reads as empty and swallows writes, so saved settings neither affect the run nor get
        // changed by it.
        o.settingsPath = "/dev/null";
        return o;
    }()};
};

void BM_BlitUpscale(benchmark::State& state) {
    // A factor of 4 on each axis, so one source pixel covers 16 in the destination.
    RenderTarget small(480, 270), large(1920, 1080);
    small.filterMode(state.range(0) ? FilterMode::Bilinear : FilterMode::Point);
    for (auto _ : state) {
        Graphics::Blit(small, large);
        benchmark::DoNotOptimize(large.pixels().data());
    }
    // Items are destination pixels, 2,073,600 per blit. The 64-bit iteration count stands first,
    // which keeps the whole product in 64 bits.
    state.SetItemsProcessed(state.iterations() * 1920 * 1080);
    state.SetLabel(state.range(0) ? "bilinear" : "point");
}
BENCHMARK(BM_BlitUpscale)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_BlitDownscale(benchmark::State& state) {
    RenderTarget large(1920, 1080), small(480, 270);
    large.filterMode(FilterMode::Point);
    for (auto _ : state) {
        Graphics::Blit(large, small);
        benchmark::DoNotOptimize(small.pixels().data());
    }
}
BENCHMARK(BM_BlitDownscale)->Unit(benchmark::kMicrosecond);

void BM_TemporaryGetRelease(benchmark::State& state) {
    // The pool belongs to the runtime's render service, so a runtime has to be alive for the calls
    // below.
    QuietRuntime q;
    for (auto _ : state) {
        RenderTarget* t = RenderTexturePool::GetTemporary(480, 270, -1);
        // Given back before the next request, so no more than one target is out at a time.
        RenderTexturePool::ReleaseTemporary(t);
    }
}
BENCHMARK(BM_TemporaryGetRelease);

class LowRes : public Behaviour {
    ENGINE_TYPE(LowRes)
public:
    // Goes down to 480 x 270 and back up through a pooled target. The filter is set on the source
    // of each blit before that blit runs, and the target is released only after the second one has
    // read it.
    void OnRenderImage(RenderTarget& src, RenderTarget& dst) override {
        src.filterMode(FilterMode::Point);
        RenderTarget* t = RenderTexturePool::GetTemporary(480, 270, -1);
        t->filterMode(FilterMode::Point);
        Graphics::Blit(src, *t);
        Graphics::Blit(*t, dst);
        RenderTexturePool::ReleaseTemporary(t);
    }
};

// One rendering step: clear the 1920 x 1080 frame, then the low-resolution pass into the screen.
void BM_RenderFrameWithLowResPass(benchmark::State& state) {
    QuietRuntime q;
    auto& cam = SceneObject::Create("Camera");
    cam.AddComponent<Camera>()->clearFlags(CameraClearFlags::SolidColor);
    // With argument 0 the camera only clears, so the difference between the two results is the
    // cost of the pass.
    if (state.range(0)) cam.AddComponent<LowRes>();
    RenderService& service = *RenderService::Current();
    // An untimed frame first, so that one-time setup isn't counted.
    service.RenderFrame();
    for (auto _ : state) service.RenderFrame();
    state.SetLabel(state.range(0) ? "clear + pass" : "clear only");
}
BENCHMARK(BM_RenderFrameWithLowResPass)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_ScreenToWorldPoint(benchmark::State& state) {
    QuietRuntime q;
    auto& obj = SceneObject::Create("Camera");
    // Pitch and yaw are both nonzero, so the conversion works with a view that is turned off the
    // world axes.
    obj.transform().eulerAngles({10, 30, 0});
    Camera& cam = *obj.AddComponent<Camera>();
    float x = 0;
    for (auto _ : state) {
        // The point moves one pixel per call along the middle row and starts again at 0 after
        // 1921, so successive calls never get the same input.
        x = x > 1920 ? 0 : x + 1;
        benchmark::DoNotOptimize(cam.ScreenToWorldPoint({x, 540, 5}));
    }
}
BENCHMARK(BM_ScreenToWorldPoint);

}  // namespace
