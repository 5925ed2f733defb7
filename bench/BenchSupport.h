#pragma once
// What the benchmarks share: a runtime that writes nothing anywhere, and
// quartiles beside Google Benchmark's median.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "engine/core/Runtime.h"

namespace bench_support {

/// A runtime that logs to nothing and keeps no settings file.
inline engine::RuntimeOptions QuietOptions() {
    engine::RuntimeOptions o;
    o.logToStderr = false;
    o.settingsPath = "/dev/null";
    return o;
}

/// Five repetitions reported as their aggregates, with the first and third quartiles added.
inline void Quartiles(benchmark::internal::Benchmark* b) {
    b->Repetitions(5)->ReportAggregatesOnly(true);
    b->ComputeStatistics("q1", [](const std::vector<double>& v) {
        auto s = v;
        std::sort(s.begin(), s.end());
        return s[s.size() / 4];
    });
    b->ComputeStatistics("q3", [](const std::vector<double>& v) {
        auto s = v;
        std::sort(s.begin(), s.end());
        return s[(s.size() * 3) / 4];
    });
}

}  // namespace bench_support
