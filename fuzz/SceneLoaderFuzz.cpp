// Fuzzes the scene loader: any bytes as a scene, prefab or asset file are
// checked, then built into a scene that wakes and runs a frame, then removed.
// A crash, a sanitizer report or an uncaught exception is a finding.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneFile.h"

using namespace engine;

namespace {
Runtime& TheRuntime() {
    static Runtime* runtime = [] {
        RuntimeOptions options;
        options.logToStderr = false;
        options.contentDir = CRAWLSPACE_CONTENT_DIR;
        auto* rt = new Runtime(options);
        content::RegisterScenes();  // the assets and resources code makes
        return rt;
    }();
    return *runtime;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Runtime& rt = TheRuntime();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    SceneFile::Check(text, "fuzz.json");
    SceneFile::BuildText(text, "fuzz.json");
    rt.Tick(0.02f);
    for (SceneObject* root : SceneManager::GetActiveScene().GetRootGameObjects()) DestroyImmediate(root);
    for (SceneObject* root : SceneManager::persistentScene().GetRootGameObjects()) DestroyImmediate(root);
    return 0;
}
