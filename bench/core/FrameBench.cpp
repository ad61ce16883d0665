/*
 * Times engine frames under loads of components, suspended routines and object destruction, and
 * sets the cost of a destruction beside a plain removal from a Bullet collision world. Each
 * benchmark constructs its own engine before creating objects, then steps one frame so that
 * start-up work stays out of the figures. The frame benchmarks time repeated steps of one scene
 * and report heap allocations through ReportAllocations. The destruction benchmarks rebuild their
 * scene in each iteration and keep their own clock, from which us_per_destroy is computed.
 */
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "tools/heapcount/HeapCount.h"
#include "bench/support/RatioSummary.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/SphereCollider.h"

namespace {

// A component with the per-frame work of a small battle script: a little arithmetic on its transform.
class Spinner : public eng::Component {
public:
    // With a delta of 1/60 the angle grows by 1.5 a frame.
    void OnFrame() override { angle_ += eng::Engine::Get().GetClock().DeltaTime() * 90; }
    void OnLateFrame() override { sum_ += angle_; }

private:
    float angle_ = 0;
    float sum_ = 0;
};

// Adds no callbacks of its own: it serves as the owner that routines are started on and as the
// plain component of the objects to be destroyed.
class Waiter : public eng::Component {};

eng::Routine WaitForever() {
    // At 1/60 of a second a frame, one wait spans 60000 frames, so a frame normally finds the
    // routine still suspended. The loop begins another wait when one ends, so the routine never
    // finishes and the load stays constant.
    for (;;) co_await eng::Seconds{1000};
}

eng::Routine EveryFrame() {
    for (;;) co_await eng::NextFrame{};
}

// `before` has to be read after the set-up and the warm-up step, and the call belongs after the
// timing loop, because the difference is divided by the finished iteration count. The peak has
// nothing subtracted from it, so it is not a per-frame figure.
void ReportAllocations(benchmark::State& state, std::uint64_t before) {
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(thimbra::tools::HeapAllocationCount() - before) / static_cast<double>(state.iterations()));
    state.counters["peak_MiB"] = static_cast<double>(thimbra::tools::PeakHeapBytes()) / (1024.0 * 1024.0);
}

int Count(const benchmark::State& state) { return static_cast<int>(state.range(0)); }

void BM_FrameWithComponents(benchmark::State& state) {
    const int count = Count(state);
    eng::Engine engine;
    for (int i = 0; i < count; ++i) eng::SceneObject::Create("spinner").AddComponent<Spinner>();
    engine.StepFrame(1.0f / 60);  // start steps
    const auto before = thimbra::tools::HeapAllocationCount();
    for (auto _ : state) engine.StepFrame(1.0f / 60);
    ReportAllocations(state, before);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The routine factory is a template argument, so waiting and resuming routines go through the same
// body. A single Waiter owns all of them, which keeps the number of objects out of the result.
template <eng::Routine (*Make)()>
void BM_FrameWithRoutines(benchmark::State& state) {
    const int count = Count(state);
    eng::Engine engine;
    auto& owner = eng::SceneObject::Create("owner").AddComponent<Waiter>();
    for (int i = 0; i < count; ++i) owner.StartRoutine(Make());
    engine.StepFrame(1.0f / 60);
    const auto before = thimbra::tools::HeapAllocationCount();
    for (auto _ : state) engine.StepFrame(1.0f / 60);
    ReportAllocations(state, before);
    state.SetItemsProcessed(state.iterations() * count);
}
// The two sizes are a factor of ten apart, which gives the growth report in g_summary its decade.
BENCHMARK(BM_FrameWithRoutines<WaitForever>)
    ->Name("BM_FrameWithWaitingRoutines")
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithRoutines<EveryFrame>)
    ->Name("BM_FrameWithRoutinesResumedEveryFrame")
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond);

// n objects, each with a component (and a sphere collider, for the colliders' variant, spread so that each
// touches a few neighbours as a crowd does); one frame destroys every tenth of them. The time per destroyed
// object should not depend on n.
template <bool kWithColliders>
void BM_DestroyTenth(benchmark::State& state) {
    const int count = Count(state);
    // Columns of a roughly square grid: 1000 objects give 31.6, rounded up to 32, so every index
    // has a cell.
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    double seconds = 0;
    std::int64_t destroyed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The optional lets the engine be torn down by reset() in the untimed part and built anew
        // for the next iteration.
        std::optional<eng::Engine> engine(std::in_place);
        std::vector<eng::SceneObject*> objects;
        for (int i = 0; i < count; ++i) {
            eng::SceneObject& object = eng::SceneObject::Create("member");
            // Neighbours in a row or column are 0.8 apart, less than the 1.0 of two radii, so they
            // overlap; diagonal ones are 1.13 apart and do not.
            object.GetTransform().SetPosition({0.8f * static_cast<float>(i % side), 0, 0.8f * static_cast<float>(i / side)});
            if (kWithColliders) object.AddComponent<eng::SphereCollider>().SetRadius(0.5f);
            object.AddComponent<Waiter>();
            objects.push_back(&object);
        }
        engine->StepFrame(0.02f);  // creation, start steps and one physics step
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        // The clock covers both the Destroy calls and the step after them, so the work is counted
        // whichever of the two performs it. It also runs strictly between ResumeTiming and
        // PauseTiming, which leaves the cost of those calls out of us_per_destroy.
        for (std::size_t i = 0; i < objects.size(); i += 10) eng::Destroy(*objects[i]);
        engine->StepFrame(0);  // no physics step: the frame is the destruction
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Rounds up to match the loop, which starts at index 0: 1000 objects lose 100, and 1001
        // would lose 101.
        destroyed += (count + 9) / 10;
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["us_per_destroy"] = seconds * 1e6 / static_cast<double>(destroyed);
}
BENCHMARK(BM_DestroyTenth<false>)
    ->Name("BM_DestroyTenthOfObjects")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(30000)
    ->MinTime(0.05)  // each iteration builds its objects anew, untimed
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DestroyTenth<true>)
    ->Name("BM_DestroyTenthOfColliders")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(30000)
    ->MinTime(0.05)
    ->Unit(benchmark::kMillisecond);

// The baseline of the colliders' variant: the same bodies in a bare Bullet world (without pairs, as the
// engine's), every tenth removed. Bullet's own tree makes a removal dearer as the tree grows.
void BM_RemoveTenthOnBullet(benchmark::State& state) {
    const int count = Count(state);
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    // One shape serves all bodies and is declared outside the loop because the bodies only point
    // to it. The const_cast is there because setCollisionShape takes a non-const pointer.
    const btSphereShape sphere(0.5f);
    double seconds = 0;
    std::int64_t removed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        btDefaultCollisionConfiguration configuration;
        btCollisionDispatcher dispatcher(&configuration);
        btNullPairCache noPairs;
        btDbvtBroadphase broadphase(&noPairs);
        btCollisionWorld world(&dispatcher, &broadphase, &configuration);
        std::vector<std::unique_ptr<btCollisionObject>> bodies;
        for (int i = 0; i < count; ++i) {
            auto body = std::make_unique<btCollisionObject>();
            body->setCollisionShape(const_cast<btSphereShape*>(&sphere));
            body->setWorldTransform(btTransform(btQuaternion::getIdentity(),
                                                btVector3(0.8f * static_cast<float>(i % side), 0, 0.8f * static_cast<float>(i / side))));
            // Group 1 with a mask of all bits: the filter turns no body away.
            world.addCollisionObject(body.get(), 1, -1);
            bodies.push_back(std::move(body));
        }
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        for (std::size_t i = 0; i < bodies.size(); i += 10) world.removeCollisionObject(bodies[i].get());
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        removed += (count + 9) / 10;
        state.PauseTiming();
        // Takes out the bodies that the timed loop left. `bodies` is declared after `world` and so
        // is freed first; the world's destructor still visits the objects it holds and would reach
        // freed memory.
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            if (i % 10 != 0) world.removeCollisionObject(bodies[i].get());
        }
        state.ResumeTiming();
    }
    state.counters["us_per_destroy"] = seconds * 1e6 / static_cast<double>(removed);
}
BENCHMARK(BM_RemoveTenthOnBullet)->Arg(1000)->Arg(10000)->Arg(30000)->MinTime(0.05)->Unit(benchmark::kMillisecond);

// The initialiser runs before main, so the reports are requested by the time the benchmarks start.
// The strings must equal the registered names, and the second argument must equal the counter's
// name.
const bool g_summary = [] {
    thimbra::bench::ReportGrowthPerDecade("BM_FrameWithWaitingRoutines");
    thimbra::bench::ReportGrowthPerDecade("BM_DestroyTenthOfObjects", "us_per_destroy");
    thimbra::bench::ReportGrowthPerDecade("BM_DestroyTenthOfColliders", "us_per_destroy");
    thimbra::bench::ReportGrowthPerDecade("BM_RemoveTenthOnBullet", "us_per_destroy");
    return true;
}();

}  // namespace

int main(int argc, char** argv) { return thimbra::bench::RunBenchmarksWithSummary(argc, argv); }
