// One frame of n frightened hearts, each fed and drained by its handler, and
// one frame of n hearts fading out after a death.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "game/core/ObjectFloat.h"
#include "game/player/HeartBeatBehavior.h"
#include "game/player/PlayerHeartHandler.h"

using namespace engine;

namespace {

RuntimeOptions Quiet() {
    RuntimeOptions o;
    o.logToStderr = false;
    return o;
}

// The source, the heart and its handler sit on one object and point at each other by raw pointer,
// while the meter and the clip are shared by all the hearts a benchmark makes.
game::HeartBeatBehavior& MakeHeart(int i, const std::shared_ptr<game::ObjectFloat>& meter,
                                   const std::shared_ptr<AudioClip>& clip) {
    // The scope lasts until the return, so all the references and settings below are in place
    // before it closes.
    BuildScope scope;
    auto& obj = SceneObject::Create("Heart_" + std::to_string(i));
    auto* source = obj.AddComponent<AudioSource>();
    source->clip(clip);
    source->loop(true);
    auto* heart = obj.AddComponent<game::HeartBeatBehavior>();
    heart->heartBeat = source;
    auto* handler = obj.AddComponent<game::PlayerHeartHandler>();
    handler->scareMeter = meter;
    handler->playerHeart = heart;
    handler->fadeOutSpeed = 0;  // the fear holds, so every frame does the full work
    return *heart;
}

void BM_HeartFrame(benchmark::State& state) {
    Runtime runtime(Quiet());
    auto meter = std::make_shared<game::ObjectFloat>(0.0f);
    auto clip = AudioClip::CreateWithoutSamples("heartbeat", 1);
    for (int i = 0; i < state.range(0); ++i) MakeHeart(i, meter, clip);
    runtime.Tick(0.02f);
    // Raised only after the first tick, so the hearts start calm. One write frightens them all,
    // because each handler holds this same meter.
    meter->Value(0.7f);
    for (auto _ : state) runtime.Tick(0.02f);
    // Counts hearts times frames, so the item rate can be compared between 1 heart and 100.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_HeartFrame)->Arg(1)->Arg(100);

void BM_KilledHeartFrame(benchmark::State& state) {
    Runtime runtime(Quiet());
    auto meter = std::make_shared<game::ObjectFloat>(0.0f);
    auto clip = AudioClip::CreateWithoutSamples("heartbeat", 1);
    std::vector<game::HeartBeatBehavior*> hearts;
    for (int i = 0; i < state.range(0); ++i) hearts.push_back(&MakeHeart(i, meter, clip));
    runtime.Tick(0.02f);
    meter->Value(0.7f);
    // Gives the hearts one frame of fear before they are killed.
    runtime.Tick(0.02f);
    for (auto* h : hearts) {
        // Set before Kill() so that the death starts with it. Ticks of 0.02 need 50 million frames
        // to add up to 1e6.
        h->killDur = 1e6f;  // the fade never ends while measured
        h->Kill();
    }
    for (auto _ : state) runtime.Tick(0.02f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_KilledHeartFrame)->Arg(100);

}  // namespace
