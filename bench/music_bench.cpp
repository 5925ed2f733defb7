// The music channel under a chasing monster (a volume set every frame, the source
// following it) and a level full of animation sounds and timed sound events.
#include <benchmark/benchmark.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "game/audio/AnimationSound.h"
#include "game/audio/MusicSource.h"
#include "game/audio/SoundEvent.h"

#include "BenchSupport.h"

using namespace engine;

namespace {

RuntimeOptions Quiet() { return bench_support::QuietOptions(); }

// SetMusic with the playing clip (no restart) plus the one-argument SetVolume, as a monster does each frame.
void BM_MusicSetWhilePlaying(benchmark::State& state) {
    Runtime runtime(Quiet());
    auto music = std::make_shared<game::MusicSoundHandler>();
    auto clip = AudioClip::CreateWithoutSamples("chase", 60);
    {
        BuildScope scope;
        auto& obj = SceneObject::Create("Music");
        auto* src = obj.AddComponent<AudioSource>();
        src->loop(true);
        auto* ms = obj.AddComponent<game::MusicSource>();
        ms->handler = music;
        ms->source = src;
    }
    runtime.Tick(0.02f);
    float v = 0;
    for (auto _ : state) {
        music->SetMusic(clip, 0, 0.2f);
        music->SetVolume(v);
        v = v > 1 ? 0 : v + 0.001f;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MusicSetWhilePlaying);

// A whole frame with n animation sounds (settled, correcting nothing) and n active sound events waiting out pauses.
void BM_EventSoundsFrame(benchmark::State& state) {
    Runtime runtime(Quiet());
    const int n = static_cast<int>(state.range(0));
    auto clip = AudioClip::CreateWithoutSamples("hum", 600);
    {
        BuildScope scope;
        for (int i = 0; i < n; ++i) {
            auto& obj = SceneObject::Create("Machine");
            auto* src = obj.AddComponent<AudioSource>();
            src->playOnAwake(false);
            src->clip(clip);
            obj.AddComponent<game::AnimationSound>()->targetVolume = 1;
            auto* e = SceneObject::Create("Event").AddComponent<game::SoundEvent>();
            e->active = true;
            e->infin = true;
            e->mintimeBetweenPlay = e->maxTimeBetweenPlay = 1e9f;
        }
    }
    runtime.Tick(0.02f);
    for (auto _ : state) runtime.Tick(0.02f);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_EventSoundsFrame)->Arg(16)->Arg(256);

}  // namespace
