#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "tools/heapcount/HeapCount.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"

namespace {

using eng::Ease;
using eng::Tweens;

constexpr float kDt = 1.0f / 60;
constexpr int kWarmFrames = 10;

void ReportPerFrame(benchmark::State& state, std::uint64_t allocationsBefore, int tweens) {
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(thimbra::tools::HeapAllocationCount() - allocationsBefore) / frames);
    state.counters["peak_MiB"] = static_cast<double>(thimbra::tools::PeakHeapBytes()) / (1024.0 * 1024.0);
    state.counters["tweens"] = tweens;
    state.SetItemsProcessed(state.iterations() * tweens);
}

// One tween of the kind the HUD and the pawns use most, chosen by the index: moves, look-ats, scales and
// fills through a setter.
void StartTween(eng::SceneObject& object, float& fill, int index, float duration) {
    eng::Transform& transform = object.GetTransform();
    switch (index % 4) {
        case 0: Tweens::Move(transform, {float(index % 50), 0, 3}, duration, Ease::OutCubic).SetLoops(-1, eng::LoopType::Yoyo); break;
        case 1: Tweens::LookAt(transform, {5, 0, float(index % 30)}, duration).SetLoops(-1, eng::LoopType::Yoyo); break;
        case 2: Tweens::Scale(transform, {2, 2, 2}, duration, Ease::OutBack).SetLoops(-1, eng::LoopType::Yoyo); break;
        default:
            Tweens::FloatTo([&fill] { return fill; }, [&fill](float v) { fill = v; }, 1, duration, Ease::Linear)
                .SetTarget(object)
                .SetLoops(-1, eng::LoopType::Yoyo);
            break;
    }
}

// `count` tweens that never end (yoyo loops), each on its own object: the cost of one frame of them.
void BM_RunningTweens(benchmark::State& state) {
    const int count = int(state.range(0));
    eng::Engine engine;
    std::mt19937 random(3);
    std::uniform_real_distribution<float> duration(0.5f, 1.5f);
    std::vector<float> fills(std::size_t(count), 0.0f);
    for (int i = 0; i < count; ++i) StartTween(eng::SceneObject::Create("tweened"), fills[std::size_t(i)], i, duration(random));
    for (int i = 0; i < kWarmFrames; ++i) engine.StepFrame(kDt);
    const auto before = thimbra::tools::HeapAllocationCount();
    for (auto _ : state) engine.StepFrame(kDt);
    ReportPerFrame(state, before, count);
}
BENCHMARK(BM_RunningTweens)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Tweens that keep ending and being replaced from their completion callbacks, so that the pool's records
// are reused every frame: durations from 0.1 s to 1 s, so that some end in every frame.
class Churn {
public:
    explicit Churn(int count) : objects_(std::size_t(count)) {
        for (int i = 0; i < count; ++i) {
            objects_[std::size_t(i)] = &eng::SceneObject::Create("churned");
            Start(i, 0.1f + 0.9f * float(i) / float(count));
        }
    }

private:
    void Start(int index, float duration) {
        eng::Transform& transform = objects_[std::size_t(index)]->GetTransform();
        Tweens::LocalMove(transform, {float(index % 7), float(index % 5), 0}, duration).OnComplete([this, index, duration] {
            Start(index, duration);
        });
    }

    std::vector<eng::SceneObject*> objects_;
};

void BM_TweenChurn(benchmark::State& state) {
    const int count = int(state.range(0));
    eng::Engine engine;
    Churn churn(count);
    for (int i = 0; i < 60; ++i) engine.StepFrame(kDt);  // past every first duration: the pool is as big as it gets
    const auto before = thimbra::tools::HeapAllocationCount();
    for (auto _ : state) engine.StepFrame(kDt);
    ReportPerFrame(state, before, count);
    state.counters["pool"] = double(eng::TweenSystem::Of(engine).PoolSize());
}
BENCHMARK(BM_TweenChurn)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
