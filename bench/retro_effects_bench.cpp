// What the game's retro image passes cost a frame at phone screen size, and
// what keeping the item backdrop quad on the view costs when its distance changes.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/MeshFilter.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/rendering/RenderService.h"
#include "game/effects/CameraQuad.h"
#include "game/effects/DitherEffect.h"
#include "game/effects/LowResolutionEffect.h"

using namespace engine;

namespace {

// One whole frame with both passes on the camera: low resolution, then dither (a plain copy here).
void BM_RetroPassesFrame(benchmark::State& state) {
    RuntimeOptions o;
    o.logToStderr = false;
    o.settingsPath = "/dev/null";
    o.screenWidth = static_cast<int>(state.range(0));
    o.screenHeight = 1080;
    Runtime runtime(o);
    auto& obj = SceneObject::Create("Main Camera");
    auto* cam = obj.AddComponent<Camera>();
    obj.AddComponent<game::LowResolutionEffect>();
    auto* dither = obj.AddComponent<game::DitherEffect>();
    dither->cam = cam;
    dither->effect = std::make_shared<Shader>("Dither", nullptr);
    dither->res = {0, 180};
    runtime.Tick(0.02f);
    for (auto _ : state) runtime.Tick(0.02f);
    state.SetLabel(std::to_string(o.screenWidth) + "x1080, created " +
                   std::to_string(RenderService::Current()->pool().createdCount()) + " targets");
}
BENCHMARK(BM_RetroPassesFrame)->Arg(1920)->Arg(2400)->Unit(benchmark::kMicrosecond);

void BM_CameraQuadRebuild(benchmark::State& state) {
    RuntimeOptions o;
    o.logToStderr = false;
    o.settingsPath = "/dev/null";
    Runtime runtime(o);
    RenderService::Current()->renderer(nullptr);
    auto& camObj = SceneObject::Create("Main Camera");
    auto* cam = camObj.AddComponent<Camera>();
    auto& quadObj = SceneObject::Create("Quad", &camObj.transform());
    quadObj.AddComponent<MeshFilter>();
    quadObj.AddComponent<MeshRenderer>();
    auto* quad = quadObj.AddComponent<game::CameraQuad>();
    quad->cam = cam;
    quad->mat = std::make_shared<Material>("Backdrop");
    runtime.Tick(0.02f);
    float d = 1;
    for (auto _ : state) {
        quad->dist = (d += 0.001f);
        runtime.Tick(0.02f);
    }
}
BENCHMARK(BM_CameraQuadRebuild)->Unit(benchmark::kMicrosecond);

}  // namespace
