// Queries in a 30 x 30 room of 300 static boxes and 100 monster capsules, each run through the engine's
// layer (RaycastTool / PhysicsWorld) and through plain Bullet calls on a mirror of the same room, so that
// the layer's overhead reads as the ratio of the two. 100 nav agents stepping on the room's nav mesh.
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tools/heapcount/HeapCount.h"
#include "bench/support/RawBulletWorld.h"
#include "bench/support/RatioSummary.h"
#include "engine/core/Engine.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "src/battle/Layer.h"
#include "src/battle/RaycastHitComparer.h"
#include "src/battle/RaycastHitPool.h"
#include "src/battle/RaycastTool.h"

namespace {

using eng::Vector3;
using thimbra::Layer;
using thimbra::bench::Bt;

constexpr int kBoxes = 300;
constexpr int kCapsules = 100;
constexpr int kQueries = 1000;
constexpr int kAgents = 100;
constexpr float kRoomHalf = 15;
// One bit per layer. Both rooms put their boxes on TileWall and their capsules on Monster, so the
// same mask selects the same shapes in each.
constexpr int kMask = (1 << Layer::TileWall) | (1 << Layer::Monster);

// Bullet allocates with malloc through its own hook; count those calls too.
std::atomic<std::uint64_t> g_bulletAllocations{0};
// Relaxed order is enough: only the total is read, and no other data depends on the counter.
void* CountedBulletAlloc(std::size_t size) {
    g_bulletAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}
void FreeBulletAlloc(void* memory) { std::free(memory); }
// Installed during static initialisation, before main runs a benchmark, so the Bullet memory that
// the benchmarks take goes through the counting function.
const bool g_bulletHooked = [] {
    btAlignedAllocSetCustom(CountedBulletAlloc, FreeBulletAlloc);
    return true;
}();

struct Placement {
    Vector3 position;
    Vector3 size;  // box size, or (radius, height, 0) for a capsule
};

struct Query {
    Vector3 origin;
    Vector3 direction;
};

// The room's layout and the query set, the same for every benchmark.
struct Layout {
    std::vector<Placement> boxes, capsules;
    std::vector<Query> queries;

    // The fixed seed makes the room repeatable, and the order of the draws is part of it: one more
    // box would shift every capsule and query after it. Values in braces are evaluated left to
    // right, so x is drawn before z whatever the compiler.
    Layout() {
        std::mt19937 random(7);
        std::uniform_real_distribution<float> across(-kRoomHalf + 1, kRoomHalf - 1);
        std::uniform_real_distribution<float> angle(0, 6.2831853f);
        // A centre at height 1 with a size of 2 stands the box on the plane y = 0. The centres
        // stay within 14 units of the middle, one short of the room's edge.
        for (int i = 0; i < kBoxes; ++i) boxes.push_back({{across(random), 1, across(random)}, {1, 2, 1}});
        for (int i = 0; i < kCapsules; ++i) capsules.push_back({{across(random), 1, across(random)}, {0.5f, 2, 0}});
        for (int i = 0; i < kQueries; ++i) {
            const float a = angle(random);
            // Unit length, so the lengths that the benchmarks multiply it by are true distances.
            queries.push_back({{across(random), 1, across(random)}, {std::cos(a), 0, std::sin(a)}});
        }
    }
};

// Built on first use and then shared, so the engine room, its Bullet mirror and the queries draw
// on identical data.
const Layout& TheLayout() {
    static const Layout layout;
    return layout;
}

// The room built from engine objects.
struct EngineRoom {
    // A member, so it is constructed before the constructor's body creates the scene objects.
    eng::Engine engine;

    EngineRoom() {
        for (const Placement& placement : TheLayout().boxes) {
            eng::SceneObject& object = eng::SceneObject::Create("box");
            object.GetTransform().SetPosition(placement.position);
            object.SetLayer(Layer::TileWall);
            auto& box = object.AddComponent<eng::BoxCollider>();
            box.SetSize(placement.size);
            box.SetStatic(true);
        }
        for (const Placement& placement : TheLayout().capsules) {
            eng::SceneObject& object = eng::SceneObject::Create("monster");
            object.GetTransform().SetPosition(placement.position);
            object.SetLayer(Layer::Monster);
            auto& capsule = object.AddComponent<eng::CapsuleCollider>();
            capsule.SetRadius(placement.size.x);
            capsule.SetHeight(placement.size.y);
            capsule.SetTrigger(true);
        }
        // One step before the first query keeps the start-up work of the new objects out of the
        // measurements.
        engine.StepFrame(0.02f);
    }
    eng::PhysicsWorld& Physics() { return eng::PhysicsWorld::Of(engine); }
};

// The same room in a bare Bullet collision world.
struct BulletRoom : thimbra::bench::RawBulletWorld {
    BulletRoom() {
        for (const Placement& placement : TheLayout().boxes) {
            // btBoxShape takes half extents: the 1 x 2 x 1 box becomes 0.5, 1, 0.5.
            Add(std::make_unique<btBoxShape>(Bt(placement.size * 0.5f)), placement.position, Layer::TileWall, false);
        }
        for (const Placement& placement : TheLayout().capsules) {
            // Bullet's capsule height is the distance between the centres of the two end spheres,
            // without the caps: a total height of 2 with radius 0.5 gives 1.
            Add(std::make_unique<btCapsuleShape>(placement.size.x, placement.size.y - 2 * placement.size.x),
                placement.position, Layer::Monster, true);
        }
    }
};

// Collects the distinct objects that a contact test touches. Bullet calls back for each contact
// point, so one object can be reported several times, and the search through the entries found so
// far keeps it from being counted twice.
struct OverlapHits : btCollisionWorld::ContactResultCallback {
    std::array<const btCollisionObject*, 64> found{};
    int count = 0;
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper* other, int, int) override {
        const btCollisionObject* object = other->getCollisionObject();
        const auto end = found.begin() + count;
        // The capacity is tested first: after 64 objects further ones are dropped, and the index
        // never leaves the array.
        if (count < static_cast<int>(found.size()) && std::find(found.begin(), end, object) == end) found[static_cast<std::size_t>(count++)] = object;
        return 0;
    }
};

// Runs kQueries queries per iteration and reports time and heap allocations per query.
template <class RunQuery>
void Measure(benchmark::State& state, RunQuery&& run) {
    int hits = 0;
    for (const Query& query : TheLayout().queries) hits += run(query);  // warm the pools
    const auto allocations = thimbra::tools::HeapAllocationCount();
    // Both counters are read after the warm-up pass, so buffers that grow on first use do not show
    // up in the per-query figures.
    const auto bulletAllocations = g_bulletAllocations.load();
    for (auto _ : state) {
        for (const Query& query : TheLayout().queries) hits += run(query);
        benchmark::DoNotOptimize(hits);
    }
    const double queries = static_cast<double>(state.iterations()) * kQueries;
    // The rate is queries per second, and the inversion makes it seconds per query: a million
    // queries in half a second give 5e-7, printed with a prefix as 500n.
    state.counters["ns_per_query"] =
        benchmark::Counter(queries, benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
    state.counters["allocs_per_query"] = static_cast<double>(thimbra::tools::HeapAllocationCount() - allocations) / queries;
    state.counters["bullet_allocs_per_query"] = static_cast<double>(g_bulletAllocations.load() - bulletAllocations) / queries;
    state.counters["peak_MiB"] = static_cast<double>(thimbra::tools::PeakHeapBytes()) / (1024.0 * 1024.0);
    state.SetItemsProcessed(static_cast<std::int64_t>(queries));
}

// ----- sphere sweep, radius 0.4 over 0.3 units, nearest hit -----

void BM_SphereSweepNearest_Layer(benchmark::State& state) {
    EngineRoom room;
    Measure(state, [&](const Query& q) {
        // A fresh hit record for each query, so nothing carries over from the one before.
        eng::PhysicsHit hit;
        return room.Physics().SphereCast(q.origin, 0.4f, q.direction, 0.3f, kMask, &hit) ? 1 : 0;
    });
}
BENCHMARK(BM_SphereSweepNearest_Layer)->Unit(benchmark::kMicrosecond);

void BM_SphereSweepNearest_Bullet(benchmark::State& state) {
    BulletRoom room;
    const btSphereShape sphere(0.4f);
    Measure(state, [&](const Query& q) {
        const btTransform from(btQuaternion::getIdentity(), Bt(q.origin));
        // Bullet sweeps between two transforms, so the direction and the length of 0.3 are turned
        // into an end point.
        const btTransform to(btQuaternion::getIdentity(), Bt(q.origin + q.direction * 0.3f));
        btCollisionWorld::ClosestConvexResultCallback callback(from.getOrigin(), to.getOrigin());
        // Bullet's filter tests both ways, the object's group against this mask and this group
        // against the object's mask. A group of all bits passes the second test for any object
        // with a non-empty mask, leaving kMask to decide.
        callback.m_collisionFilterGroup = -1;
        callback.m_collisionFilterMask = kMask;
        room.world.convexSweepTest(&sphere, from, to, callback);
        return callback.hasHit() ? 1 : 0;
    });
}
BENCHMARK(BM_SphereSweepNearest_Bullet)->Unit(benchmark::kMicrosecond);

// ----- sphere sweep, all hits sorted -----

void BM_SphereSweepAllSorted_RaycastTool(benchmark::State& state) {
    EngineRoom room;
    Measure(state, [&](const Query& q) {
        auto buffer = thimbra::RaycastHitPool::GetRaycastHitBuff();
        const int count = thimbra::RaycastTool::CheckSphereHitAll(q.origin, q.direction, 0.4f, 0.3f, *buffer, kMask);
        // The count is taken before the buffer is moved back to the pool; after the move this
        // query must not touch it.
        thimbra::RaycastHitPool::RecycleRaycastHit(std::move(buffer));
        return count;
    });
}
BENCHMARK(BM_SphereSweepAllSorted_RaycastTool)->Unit(benchmark::kMicrosecond);

void BM_SphereSweepAllSorted_Bullet(benchmark::State& state) {
    BulletRoom room;
    const btSphereShape sphere(0.4f);
    Measure(state, [&](const Query& q) {
        const btTransform from(btQuaternion::getIdentity(), Bt(q.origin));
        const btTransform to(btQuaternion::getIdentity(), Bt(q.origin + q.direction * 0.3f));
        // Has the capacity of the pool's buffers, so both variants can hold equally many hits.
        thimbra::bench::AllSweepHits<thimbra::RaycastHitPool::kBufferSize> callback;
        callback.m_collisionFilterGroup = -1;
        callback.m_collisionFilterMask = kMask;
        room.world.convexSweepTest(&sphere, from, to, callback);
        // Only the first `count` entries were filled by the sweep; sorting further would mix in
        // unused ones.
        std::sort(callback.fractions.begin(), callback.fractions.begin() + callback.count);
        return callback.count;
    });
}
BENCHMARK(BM_SphereSweepAllSorted_Bullet)->Unit(benchmark::kMicrosecond);

// ----- rays over 5 units -----

void BM_Ray_RaycastTool(benchmark::State& state) {
    EngineRoom room;
    Measure(state, [&](const Query& q) { return thimbra::RaycastTool::CheckHitDirection(q.origin, q.direction, 5, kMask) ? 1 : 0; });
}
BENCHMARK(BM_Ray_RaycastTool)->Unit(benchmark::kMicrosecond);

void BM_Ray_Bullet(benchmark::State& state) {
    BulletRoom room;
    Measure(state, [&](const Query& q) {
        // Rays are given by their end points too: 5 units along the unit direction, the length
        // that the RaycastTool variant passes.
        const btVector3 from = Bt(q.origin), to = Bt(q.origin + q.direction * 5);
        btCollisionWorld::ClosestRayResultCallback callback(from, to);
        callback.m_collisionFilterGroup = -1;
        callback.m_collisionFilterMask = kMask;
        room.world.rayTest(from, to, callback);
        return callback.hasHit() ? 1 : 0;
    });
}
BENCHMARK(BM_Ray_Bullet)->Unit(benchmark::kMicrosecond);

// ----- sphere overlaps, radius 1.5, all colliders -----

void BM_SphereOverlap_Layer(benchmark::State& state) {
    EngineRoom room;
    // Shared by all queries, so the result storage costs no allocation per query. Its 64 entries
    // equal the capacity of OverlapHits on the Bullet side.
    std::array<eng::Collider*, 64> found{};
    Measure(state, [&](const Query& q) { return room.Physics().OverlapSphere(q.origin, 1.5f, found, kMask); });
}
BENCHMARK(BM_SphereOverlap_Layer)->Unit(benchmark::kMicrosecond);

void BM_SphereOverlap_Bullet(benchmark::State& state) {
    BulletRoom room;
    btSphereShape sphere(1.5f);
    // The probe is never added to the world; contactTest takes it as an argument. It only points
    // to the shape, which therefore has to live as long, and between queries just its transform
    // changes.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    Measure(state, [&](const Query& q) {
        probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(q.origin)));
        // Made anew for each query, because the count and the list of found objects have to start
        // empty.
        OverlapHits callback;
        callback.m_collisionFilterGroup = -1;
        callback.m_collisionFilterMask = kMask;
        room.world.contactTest(&probe, callback);
        return callback.count;
    });
}
BENCHMARK(BM_SphereOverlap_Bullet)->Unit(benchmark::kMicrosecond);

// ----- idle triggers -----

// n sphere triggers that stand still and touch nothing, one to a 3 x 3 cell (so the floor grows with n),
// created in a shuffled order; each frame holds one physics step.
void BM_IdleTriggers(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    // 1000 triggers give 32 columns; the remainder and the quotient of a cell number by `side` are
    // its column and row.
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    std::vector<int> cells(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) cells[static_cast<std::size_t>(i)] = i;
    std::mt19937 random(5);
    // Shuffled so that the order of creation does not follow the order in space. The fixed seed
    // keeps the order the same in each run with the same library.
    std::shuffle(cells.begin(), cells.end(), random);
    // Neighbouring cells are 3 apart, and two opposite shifts of 0.9 leave at least 1.2 between
    // centres. That is more than the 1.0 of two radii, so no pair touches.
    std::uniform_real_distribution<float> jitter(-0.9f, 0.9f);
    eng::Engine engine;
    for (int cell : cells) {
        eng::SceneObject& object = eng::SceneObject::Create("idle");
        object.SetLayer(Layer::Monster);
        const float x = 3.0f * static_cast<float>(cell % side) + jitter(random);
        const float z = 3.0f * static_cast<float>(cell / side) + jitter(random);
        object.GetTransform().SetPosition({x, 1, z});
        auto& sphere = object.AddComponent<eng::SphereCollider>();
        sphere.SetRadius(0.5f);
        sphere.SetTrigger(true);
    }
    // Stepped once before the allocation count is read, which leaves the work of the first frame
    // out.
    engine.StepFrame(0.02f);
    const auto allocations = thimbra::tools::HeapAllocationCount();
    for (auto _ : state) engine.StepFrame(0.02f);
    state.counters["allocs_per_frame"] = static_cast<double>(thimbra::tools::HeapAllocationCount() - allocations) /
                                         static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * count);
}
// Three sizes over two decades, for the growth report in g_summary.
BENCHMARK(BM_IdleTriggers)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// ----- navigation -----

void BM_NavAgentsFrame(benchmark::State& state) {
    EngineRoom room;
    eng::SceneObject& floor = eng::SceneObject::Create("floor");
    // A box 1 thick with its centre at -0.5 has its top at y = 0, where the boxes and capsules
    // stand.
    floor.GetTransform().SetPosition({0, -0.5f, 0});
    auto& floorBox = floor.AddComponent<eng::BoxCollider>();
    floorBox.SetSize({2 * kRoomHalf, 1, 2 * kRoomHalf});
    floorBox.SetStatic(true);
    eng::NavigationSystem& navigation = eng::NavigationSystem::Of(room.engine);
    std::string error;
    // The mesh is built after the floor and the room's boxes exist. On failure the benchmark is
    // marked with the error and left before its timing loop.
    if (!navigation.BuildNavMesh({}, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::mt19937 random(11);
    std::uniform_real_distribution<float> across(-kRoomHalf + 1, kRoomHalf - 1);
    // Draws points until one has a closest point on the mesh and returns that one, so agents start
    // from and head for places on the mesh. It needs a built mesh.
    const auto somewhere = [&] {
        Vector3 point;
        while (!navigation.CurrentNavMesh()->ClosestPoint({across(random), 0, across(random)}, point)) {}
        return point;
    };
    std::vector<eng::NavAgent*> agents;
    for (int i = 0; i < kAgents; ++i) {
        eng::SceneObject& walker = eng::SceneObject::Create("walker");
        walker.GetTransform().SetPosition(somewhere());
        auto& agent = walker.AddComponent<eng::NavAgent>();
        agent.SetDestination(somewhere());
        agents.push_back(&agent);
    }
    room.engine.StepFrame(1.0f / 30);  // sets the frame time step the agents use
    const auto allocations = thimbra::tools::HeapAllocationCount();
    for (auto _ : state) {
        // Calls the navigation step directly instead of stepping the engine, so the rest of a
        // frame is not in the time.
        navigation.OnFrameBegin();
        state.PauseTiming();
        for (eng::NavAgent* agent : agents) {
            // An agent that is less than 0.5 from its goal gets a new one, so the crowd keeps
            // walking. The pending test comes first, so the remaining distance is not read while a
            // path is outstanding. This part is untimed, but its allocations still count in
            // allocs_per_frame, whose counter spans the whole loop.
            if (!agent->PathPending() && agent->RemainingDistance() < 0.5f) agent->SetDestination(somewhere());
        }
        state.ResumeTiming();
    }
    state.counters["allocs_per_frame"] = static_cast<double>(thimbra::tools::HeapAllocationCount() - allocations) /
                                         static_cast<double>(state.iterations());
    state.counters["nav_polygons"] = static_cast<double>(navigation.CurrentNavMesh()->PolygonCount());
}
BENCHMARK(BM_NavAgentsFrame)->Unit(benchmark::kMicrosecond);

// Runs before main, so the comparisons are requested before the benchmarks start. Each pair names
// the engine's variant first and its Bullet baseline second, and the strings must equal the
// registered names.
const bool g_summary = [] {
    thimbra::bench::CompareWithBaseline("BM_SphereSweepNearest_Layer", "BM_SphereSweepNearest_Bullet");
    thimbra::bench::CompareWithBaseline("BM_SphereSweepAllSorted_RaycastTool", "BM_SphereSweepAllSorted_Bullet");
    thimbra::bench::CompareWithBaseline("BM_Ray_RaycastTool", "BM_Ray_Bullet");
    thimbra::bench::CompareWithBaseline("BM_SphereOverlap_Layer", "BM_SphereOverlap_Bullet");
    thimbra::bench::ReportGrowthPerDecade("BM_IdleTriggers");
    return true;
}();

}  // namespace

int main(int argc, char** argv) { return thimbra::bench::RunBenchmarksWithSummary(argc, argv); }
