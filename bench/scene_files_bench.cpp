// Scene files: the first level loaded from its file (parse, build, wake, nav
// mesh), and parse plus build alone against parsing the same text with
// nlohmann-json and nothing else. The file is the game's own, content/scenes/Level1.json.
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneFile.h"
#include "engine/navigation/NavigationService.h"

using namespace engine;

namespace {

struct Level {
    std::unique_ptr<Runtime> runtime;
    std::string text;
};

Level FirstLevel() {
    RuntimeOptions options;
    options.logToStderr = false;
    options.contentDir = CRAWLSPACE_CONTENT_DIR;
    Level level{std::make_unique<Runtime>(options), {}};
    content::RegisterScenes();  // the resources code makes
    level.text = Resources::LoadText("scenes/Level1.json").value_or("");
    return level;
}

void ClearScenes() {
    for (SceneObject* root : SceneManager::GetActiveScene().GetRootGameObjects()) DestroyImmediate(root);
    for (SceneObject* root : SceneManager::persistentScene().GetRootGameObjects()) DestroyImmediate(root);
}

void BM_SceneFile_LoadFirstLevel(benchmark::State& state) {
    Level level = FirstLevel();
    for (auto _ : state) {
        {
            BuildScope scope;
            SceneFile::BuildText(level.text, "scenes/Level1.json");
        }  // Awake and OnEnable of every object
        NavigationService::Current()->Build();
        state.PauseTiming();
        ClearScenes();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SceneFile_LoadFirstLevel)->Unit(benchmark::kMillisecond);

void BM_SceneFile_ParseAndBuildFirstLevel(benchmark::State& state) {
    Level level = FirstLevel();
    for (auto _ : state) {
        BuildScope scope;
        SceneFile::BuildText(level.text, "scenes/Level1.json");
        state.PauseTiming();
        ClearScenes();  // before the scope ends: nothing wakes
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SceneFile_ParseAndBuildFirstLevel)->Unit(benchmark::kMicrosecond);

void BM_SceneFile_ParseFirstLevel_NlohmannOnly(benchmark::State& state) {
    Level level = FirstLevel();
    for (auto _ : state) {
        auto doc = nlohmann::json::parse(level.text);
        benchmark::DoNotOptimize(doc);
    }
}
BENCHMARK(BM_SceneFile_ParseFirstLevel_NlohmannOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
