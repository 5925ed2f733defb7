// The sensitive-word filter: one contains check and one equals check over word
// lists of growing size (the readying step and its log lines included, as
// every call pays them).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "game/services/BadWordTest.h"

using namespace engine;

namespace {

RuntimeOptions Quiet() {
    RuntimeOptions o;
    o.logToStderr = false;
    o.settingsPath = (std::filesystem::temp_directory_path() / "crawlspace-framework-bench.json").string();
    return o;
}

/// A readied filter of n words ("词0" ... "词n-1").
void ReadyFilter(int n) {
    auto& obj = SceneObject::Create("BadWordTestManager");
    auto* filter = obj.AddComponent<game::BadWordTest>();
    std::string text;
    for (int i = 0; i < n; ++i) text += "词" + std::to_string(i) + (i % 2 ? "、" : ",");
    filter->badWordText = text;
    game::BadWordTest::CreateBadWordTestManager();
}

const std::string kSentence =
    "The crawlspace under the house is dark and the flashlight flickers; 我们继续往前爬，不要回头。";

void BM_HaveBadWord(benchmark::State& state) {
    Runtime runtime(Quiet());
    ReadyFilter(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(game::BadWordTest::HaveBadWord(kSentence));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_HaveBadWord)->Arg(100)->Arg(1000)->Arg(10000)->Complexity();

void BM_IsBadWord(benchmark::State& state) {
    Runtime runtime(Quiet());
    ReadyFilter(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(game::BadWordTest::IsBadWord("不在列表里"));
}
BENCHMARK(BM_IsBadWord)->Arg(100)->Arg(10000);

void BM_SplitWords(benchmark::State& state) {
    std::string text;
    for (int i = 0; i < 10000; ++i) text += "词" + std::to_string(i) + "\r\n";
    for (auto _ : state) benchmark::DoNotOptimize(game::BadWordTest::SplitWords(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_SplitWords);

}  // namespace
