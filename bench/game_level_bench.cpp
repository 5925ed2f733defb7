// One frame of the demo's first level with the player walking down its
// corridor, headless (no drawing).
#include <benchmark/benchmark.h>

#include "content/Demo.h"
#include "engine/core/Engine.h"
#include "engine/rendering/RenderService.h"
#include "game/flow/LevelManager.h"
#include "game/input/Joystick.h"
#include "game/player/PlayerMovement.h"

using namespace engine;

namespace {

void BM_FirstLevelFrameWalking(benchmark::State& state) {
    RuntimeOptions options;
    options.logToStderr = false;
    options.settingsPath = "/dev/null";
    Runtime runtime(options);
    runtime.GetService<RenderService>().renderer(nullptr);
    content::RegisterScenes();
    SceneManager::LoadScene(content::kStartScene);
    SceneManager::LoadScene(content::kLevel1, LoadSceneMode::Additive);
    for (int i = 0; i < 60; ++i) runtime.Tick(0.02f);  // the fader and every Start have run
    auto* player = FindObjectOfType<game::PlayerMovement>();
    if (!player) {
        state.SkipWithError("no player in the first level");
        return;
    }
    const Vector3 start = player->transform().position();
    game::Joystick::deltapos = Vector2(0, 100);  // the stick held forward
    int frames = 0;
    for (auto _ : state) {
        runtime.Tick(0.02f);
        if (++frames == 150) {  // before the corridor ends: walk it again
            state.PauseTiming();
            player->transform().position(start);
            frames = 0;
            state.ResumeTiming();
        }
    }
    // How far along the corridor the player got: shows it really walked.
    state.counters["z"] = player->transform().position().z;
}
BENCHMARK(BM_FirstLevelFrameWalking)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
