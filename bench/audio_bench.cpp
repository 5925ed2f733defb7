// The audio service's frame: advancing sources and working out their gains,
// and mixing voices into output frames (the WAV writer's inner loop).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"

using namespace engine;

namespace {

struct QuietAudioRuntime {
    Runtime runtime{[] {
        RuntimeOptions o;
        o.logToStderr = false;
        o.settingsPath = "/dev/null";
        return o;
    }()};
};

// One Audio phase over n playing sources, half of them positional, each with a one-shot.
void BM_AudioServiceFrame(benchmark::State& state) {
    QuietAudioRuntime q;
    SceneObject::Create("Ears").AddComponent<AudioListener>();
    auto clip = AudioClip::CreateWithoutSamples("loop", 5);
    auto shot = AudioClip::CreateWithoutSamples("shot", 1000);
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto& obj = SceneObject::Create("src");
        obj.transform().position(Vector3(static_cast<float>(i % 17), 0, static_cast<float>(i % 23)));
        auto* s = obj.AddComponent<AudioSource>();
        s->clip(clip);
        s->loop(true);
        s->spatialBlend(i % 2 ? 1.0f : 0.0f);
        s->Play();
        s->PlayOneShot(shot);
    }
    auto& service = q.runtime.GetService<AudioService>();
    q.runtime.Tick(0.02f);
    for (auto _ : state) {
        service.OnPhase(FramePhase::Audio);
        benchmark::DoNotOptimize(service.voiceCount());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_AudioServiceFrame)->Arg(16)->Arg(256);

// Mixing v voices of a pitched, looping tone into one 1024-frame buffer.
void BM_MixVoices(benchmark::State& state) {
    auto tone = AudioClip::Tone("a440", 440, 1.0f, 0.1f);
    const int n = static_cast<int>(state.range(0));
    std::vector<AudioVoice> voices;
    for (int i = 0; i < n; ++i)
        voices.push_back({tone, 0.01 * i, (1024.0 / 44100.0) * (0.8 + 0.01 * i), true, 0.5f, 0.5f, 0});
    std::vector<float> out(2048);
    for (auto _ : state) {
        std::fill(out.begin(), out.end(), 0.0f);
        MixVoices(voices, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * n * 1024);
}
BENCHMARK(BM_MixVoices)->Arg(1)->Arg(32);

}  // namespace
