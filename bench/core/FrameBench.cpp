#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace {

constexpr int kCount = 10000;

// A component with the per-frame work of a small battle script: a little arithmetic on its transform.
class Spinner : public eng::Component {
public:
    void OnFrame() override { angle_ += eng::Engine::Get().GetClock().DeltaTime() * 90; }
    void OnLateFrame() override { sum_ += angle_; }

private:
    float angle_ = 0;
    float sum_ = 0;
};

class Waiter : public eng::Component {};

eng::Routine WaitForever() {
    for (;;) co_await eng::Seconds{1000};
}

eng::Routine EveryFrame() {
    for (;;) co_await eng::NextFrame{};
}

void ReportAllocations(benchmark::State& state, std::uint64_t before) {
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(thimbra::bench::AllocationCount() - before) / static_cast<double>(state.iterations()));
    state.counters["peak_MiB"] = static_cast<double>(thimbra::bench::PeakAllocatedBytes()) / (1024.0 * 1024.0);
}

void BM_FrameWithComponents(benchmark::State& state) {
    eng::Engine engine;
    for (int i = 0; i < kCount; ++i) eng::SceneObject::Create("spinner").AddComponent<Spinner>();
    engine.StepFrame(1.0f / 60);  // start steps
    const auto before = thimbra::bench::AllocationCount();
    for (auto _ : state) engine.StepFrame(1.0f / 60);
    ReportAllocations(state, before);
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_FrameWithComponents)->Unit(benchmark::kMicrosecond);

template <eng::Routine (*Make)()>
void BM_FrameWithRoutines(benchmark::State& state) {
    eng::Engine engine;
    auto& owner = eng::SceneObject::Create("owner").AddComponent<Waiter>();
    for (int i = 0; i < kCount; ++i) owner.StartRoutine(Make());
    engine.StepFrame(1.0f / 60);
    const auto before = thimbra::bench::AllocationCount();
    for (auto _ : state) engine.StepFrame(1.0f / 60);
    ReportAllocations(state, before);
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_FrameWithRoutines<WaitForever>)->Name("BM_FrameWithWaitingRoutines")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithRoutines<EveryFrame>)->Name("BM_FrameWithRoutinesResumedEveryFrame")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
