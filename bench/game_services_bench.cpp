// The framework's services on a button press: the counted ad pair (a stored
// setting written through to its file on every call) and a volume slider step.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/host/Host.h"
#include "engine/ui/UI.h"
#include "game/services/QuorlADManager.h"
#include "game/services/Quorl_BgmManager.h"
#include "game/services/Quorl_MusicSetting.h"

using namespace engine;

namespace {

struct TempSettings {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("crawlspace-bench-services-" + std::to_string(::getpid()));
    TempSettings() { std::filesystem::create_directories(dir); }
    ~TempSettings() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    RuntimeOptions Options() const {
        RuntimeOptions o;
        o.logToStderr = false;
        o.settingsPath = (dir / "settings.json").string();
        return o;
    }
};

// One counted call: read, count, write the file (the pair itself goes to a recording host).
void BM_CountedAdPair(benchmark::State& state) {
    TempSettings temp;
    Runtime runtime(temp.Options());
    auto host = std::make_shared<RecordingHost>();
    Host::Use(host);
    for (auto _ : state) {
        game::QuorlADManager::ShowOV("bench", 2);
        if (host->calls().size() > 1024) host->Clear();
    }
}
BENCHMARK(BM_CountedAdPair);

// One slider step of the music panel: store, label, volume (and the file write).
void BM_VolumeSliderStep(benchmark::State& state) {
    TempSettings temp;
    Runtime runtime(temp.Options());
    Slider* slider = nullptr;
    {
        BuildScope scope;
        auto& m = SceneObject::Create("Music");
        m.AddComponent<game::Quorl_BgmManager>()->Reset();
        auto& canvas = CreateUIObject("Canvas");
        canvas.AddComponent<Canvas>();
        auto* panel = CreateUIObject("Panel", &canvas.transform()).AddComponent<game::Quorl_MusicSetting>();
        panel->_BGMController = CreateUIObject("Toggle", &canvas.transform()).AddComponent<Toggle>();
        slider = CreateUIObject("Slider", &canvas.transform()).AddComponent<Slider>();
        panel->_volumeSlider = slider;
        panel->_volumeValue = CreateUIObject("Label", &canvas.transform()).AddComponent<Text>();
    }
    runtime.Tick(0.02f);
    int i = 0;
    for (auto _ : state) slider->value(static_cast<float>(i++ % 11));
}
BENCHMARK(BM_VolumeSliderStep);

}  // namespace
