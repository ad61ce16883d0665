/*
 * Measures handing work to the main thread: in each iteration four producers queue 10000 actions
 * apiece, are joined, and one engine step then has to run all 40000.
 */
#include <benchmark/benchmark.h>

#include <any>
#include <thread>
#include <vector>

#include "tools/heapcount/HeapCount.h"
#include "engine/core/Engine.h"
#include "src/net/Loom.h"

namespace {

constexpr int kThreads = 4;
constexpr int kItemsPerThread = 10000;

// Four threads queue work at once; the next frame step runs all of it on the main thread.
void BM_LoomQueueFromFourThreads(benchmark::State& state) {
    eng::Engine engine;
    thimbra::Loom::ins();
    long long ran = 0;
    const thimbra::Loom::Action count = [&ran](const std::any&) { ++ran; };
    for (auto _ : state) {
        std::vector<std::thread> producers;
        for (int t = 0; t < kThreads; ++t) {
            producers.emplace_back([&count] {
                for (int i = 0; i < kItemsPerThread; ++i) thimbra::Loom::QueueOnMainThread(count, {});
            });
        }
        for (std::thread& producer : producers) producer.join();
        engine.StepFrame(1.0f / 60);
    }
    // Checked over the whole run: 10 iterations must leave `ran` at 400000, so an action that was
    // dropped turns the result into an error.
    if (ran != static_cast<long long>(state.iterations()) * kThreads * kItemsPerThread) state.SkipWithError("lost work");
    state.SetItemsProcessed(ran);
    state.counters["peak_MiB"] = static_cast<double>(thimbra::tools::PeakHeapBytes()) / (1024.0 * 1024.0);
}
// Wall time is used because the producers' work happens outside the benchmark's own thread.
BENCHMARK(BM_LoomQueueFromFourThreads)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
