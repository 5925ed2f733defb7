// The desktop player in a 1280 x 720 window on Xvfb, drawing on Mesa's software
// driver: 60 seconds of the first level, the view turning all the while by
// relative mouse look and the flashlight switched every few seconds. Reports
// the distribution of frame work (events, the game's frame, drawing and
// presenting) and of frame intervals, and the audio device's underruns (SDL's
// dummy driver, which pulls at the real rate). Run it alone:
//   build/bench --benchmark_filter=PlayWindowed
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "content/Scenes.h"
#include "engine/core/Scene.h"
#include "game/flow/LevelManager.h"

#include "VirtualDisplay.h"
#include "app/Player.h"
#include "app/SdlAudioBackend.h"

namespace {

void Push(SDL_Event e) { SDL_PushEvent(&e); }

void BM_PlayWindowed60s(benchmark::State& state) {
    testing_support::VirtualDisplay display(1280, 720);
    if (!display.ok()) {
        state.SkipWithError(display.error().c_str());
        return;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    for (auto _ : state) {
        app::PlayOptions options;
        options.timeline = false;
        options.startScene = content::kLevels[0];
        std::string error;
        bool noDisplay = false;
        auto player = app::Player::Open(options, nullptr, error, noDisplay);
        if (!player) {
            state.SkipWithError(error.c_str());
            return;
        }
        // The clock of the measured minute starts once the level has loaded.
        auto inLevel = [] {
            auto* m = game::LevelManager::Instance();
            return m && m->fullyLoaded() && engine::SceneManager::GetSceneByName(content::kLevels[0]).isLoaded();
        };
        while (!inLevel() && player->Frame()) {}
        const std::size_t firstFrame = player->stats().workMs.size();
        const std::uint64_t underrunsBefore = player->audio() ? player->audio()->underruns() : 0;
        SDL_Event rightClick{};
        rightClick.type = SDL_MOUSEBUTTONUP;
        rightClick.button.button = SDL_BUTTON_RIGHT;
        Push(rightClick);  // relative mouse look
        const auto start = std::chrono::steady_clock::now();
        int frame = 0;
        while (std::chrono::steady_clock::now() - start < std::chrono::seconds(60)) {
            SDL_Event turn{};
            turn.type = SDL_MOUSEMOTION;
            turn.motion.xrel = 3;
            Push(turn);
            if (++frame % 240 == 0) {
                for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
                    SDL_Event f{};
                    f.type = type;
                    f.key.keysym.sym = SDLK_f;
                    Push(f);
                }
            }
            if (!player->Frame()) break;
        }
        const auto& stats = player->stats();
        std::vector<float> work(stats.workMs.begin() + static_cast<std::ptrdiff_t>(firstFrame), stats.workMs.end());
        std::vector<float> interval(stats.intervalMs.begin() + static_cast<std::ptrdiff_t>(firstFrame - 1),
                                    stats.intervalMs.end());
        const auto w = app::FrameStats::Summarise(work);
        const auto i = app::FrameStats::Summarise(interval);
        state.counters["frames"] = static_cast<double>(work.size());
        state.counters["work_p50_ms"] = w.p50;
        state.counters["work_p99_ms"] = w.p99;
        state.counters["work_worst_ms"] = w.worst;
        state.counters["interval_p50_ms"] = i.p50;
        state.counters["interval_p99_ms"] = i.p99;
        state.counters["interval_worst_ms"] = i.worst;
        state.counters["underruns"] =
            player->audio() ? static_cast<double>(player->audio()->underruns() - underrunsBefore) : -1.0;
        state.counters["underruns_loading"] = static_cast<double>(underrunsBefore);
        player->Close();
    }
}
BENCHMARK(BM_PlayWindowed60s)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
