// The built-in game, headless (no drawing): one frame of the busiest stretch
// with every monster hunting, and the whole playthrough.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "content/Demo.h"
#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/rendering/RenderService.h"
#include "game/enemies/AgentWalkBehavior.h"
#include "game/enemies/MonsterBehavior.h"
#include "game/input/Joystick.h"
#include "game/player/PlayerLifeHandler.h"
#include "game/player/PlayerMovement.h"

using namespace engine;

namespace {

/// The ward (level 2) and the crawlspace (level 3) loaded together, so both monsters of the game hunt at
/// once beside the walking patient, the pooled sounds, the doors and every trigger volume of both.
void BM_BusiestFrameEveryMonsterHunting(benchmark::State& state) {
    RuntimeOptions options;
    options.logToStderr = false;
    options.settingsPath = "/dev/null";
    options.contentDir = CRAWLSPACE_CONTENT_DIR;
    Runtime runtime(options);
    runtime.GetService<RenderService>().renderer(nullptr);
    content::RegisterScenes();
    SceneManager::LoadScene(content::kLevels[1]);
    SceneManager::LoadScene(content::kLevels[2], LoadSceneMode::Additive);
    for (int i = 0; i < 60; ++i) runtime.Tick(0.02f);  // the fader and every Start have run
    auto* player = FindObjectOfType<game::PlayerMovement>();
    if (!player) {
        state.SkipWithError("no player");
        return;
    }
    // The player stands at the ward's door, far from both monsters. It cannot die here: a kill would end the
    // level (the measure is of the hunt, not of the death screen); a monster that strikes is set hunting again.
    player->transform().position({0, -2.95f, 60});
    if (auto* life = player->GetComponentInChildren<game::PlayerLifeHandler>()) DestroyImmediate(*life);
    struct Hunter {
        Ref<game::MonsterBehavior> monster;
        Vector3 home;
    };
    std::vector<Hunter> hunters;
    for (auto* m : FindObjectsOfType<game::MonsterBehavior>(true)) {
        m->SetMonsterActive();
        hunters.push_back({Ref<game::MonsterBehavior>(*m), m->transform().position()});
    }
    for (auto* walker : FindObjectsOfType<game::AgentWalkBehavior>()) walker->SetWaypoint({-3.5f, -4, 96});
    for (int i = 0; i < 20; ++i) runtime.Tick(0.02f);
    int frames = 0;
    for (auto _ : state) {
        runtime.Tick(0.02f);
        if (++frames == 50) {  // a second of hunting, long before a monster can arrive: home again
            state.PauseTiming();
            for (auto& h : hunters)
                if (auto* m = h.monster.Get(); m && m->agent) {
                    m->agent->Warp(h.home);
                    if (!m->isActive) m->SetMonsterActive();
                }
            frames = 0;
            state.ResumeTiming();
        }
    }
    state.counters["monsters"] = static_cast<double>(hunters.size());
    state.counters["deaths"] = SceneManager::GetSceneByName(content::kDeathScene).isLoaded();
    for (auto& h : hunters)
        if (auto* m = h.monster.Get()) state.counters[m->name() + "_hunting"] = m->isActive;
}
BENCHMARK(BM_BusiestFrameEveryMonsterHunting)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

/// Resident memory high-water mark of this process, kilobytes (Linux); -1 when unknown.
long PeakResidentKB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

/// The whole game on its built-in track, from the framework's canvas to the end screen: wall time per run,
/// and the peak resident memory during the runs (the high-water mark is reset first).
void BM_WholePlaythrough(benchmark::State& state) {
    if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);  // resets the high-water mark to the current size
        std::fclose(f);
    }
    const long before = PeakResidentKB();
    content::DemoResult last;
    for (auto _ : state) {
        last = content::RunDemo({}, nullptr);
        if (!last.reachedGoal) state.SkipWithError(last.summary.c_str());
    }
    state.counters["frames"] = last.frames;
    state.counters["errors"] = last.errors;
    state.counters["peak_MB"] = static_cast<double>(PeakResidentKB()) / 1024.0;
    state.counters["start_MB"] = static_cast<double>(before) / 1024.0;
}
BENCHMARK(BM_WholePlaythrough)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

}  // namespace
