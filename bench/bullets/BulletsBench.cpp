#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tools/heapcount/HeapCount.h"
#include "bench/support/RawBulletWorld.h"
#include "bench/support/RatioSummary.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "src/battle/BattleData.h"
#include "src/battle/Layer.h"
#include "src/battle/RaycastHitPool.h"
#include "src/battle/RaycastTool.h"
#include "src/battle/bullets/BulletBindings.h"
#include "src/battle/bullets/BulletComponents.h"
#include "src/battle/bullets/BulletScript.h"
#include "src/battle/pawns/PawnScript.h"
#include "engine/script/ScriptBindings.h"
#include "engine/script/ClassBuilder.h"
#include "engine/script/LuaEnv.h"
#include "engine/script/ScriptAllocations.h"
#include "engine/script/ScriptAllocator.h"

namespace thimbra {
namespace {

using bench::Bt;
using eng::Vector3;

// The battle at scale 1; scale s has s times as many of everything on s times the floor, at the same density.
constexpr int kBoxes = 300;
constexpr int kPawns = 100;
constexpr int kBullets = 1000;
constexpr int kLasers = 100;
constexpr float kRoom = 50;  // half the side of the room
constexpr float kWallTile = 4;
constexpr float kDt = 1.0f / 60;
constexpr float kPawnRadius = 0.6f;
constexpr float kLaserReach = 15;
constexpr int kWalls = 1 << Layer::TileWall;
constexpr int kMonsters = 1 << Layer::Monster;

struct BoxPlacement {
    Vector3 position, size;
};

struct BulletPlacement {
    Vector3 position, direction;
    bool laser;
};

// Where everything of a battle stands, from a fixed seed, so that every run measures the same battle. Walls
// close the room, so that the bullets bounce inside it for as long as the benchmark runs (the work of a
// frame does not change as the benchmark goes on).
struct BattleLayout {
    std::vector<BoxPlacement> boxes;
    std::vector<Vector3> pawns;
    std::vector<BulletPlacement> bullets;

    explicit BattleLayout(int scale) {
        const float half = kRoom * std::sqrt(static_cast<float>(scale));
        std::mt19937 random(7);
        std::uniform_real_distribution<float> across(-half, half);
        std::uniform_real_distribution<float> size(0.5f, 3);
        std::uniform_real_distribution<float> turn(-1, 1);
        for (int i = 0; i < kBoxes * scale; ++i) {
            const Vector3 position{across(random), 1, across(random)};
            boxes.push_back({position, {size(random), 2, size(random)}});
        }
        // The walls are rows of tiles, as a room's are.
        const int tiles = static_cast<int>(std::ceil((2 * half + 4) / kWallTile));
        for (int i = 0; i < tiles; ++i) {
            const float along = -half - 2 + (static_cast<float>(i) + 0.5f) * kWallTile;
            for (const float sign : {-1.0f, 1.0f}) {
                boxes.push_back({{sign * (half + 1), 1, along}, {2, 2, kWallTile}});
                boxes.push_back({{along, 1, sign * (half + 1)}, {kWallTile, 2, 2}});
            }
        }
        for (int i = 0; i < kPawns * scale; ++i) pawns.push_back({across(random), 1, across(random)});
        for (int i = 0; i < (kBullets + kLasers) * scale; ++i) {
            const Vector3 position{across(random), 1, across(random)};
            bullets.push_back({position, {turn(random), 0, turn(random)}, i >= kBullets * scale});
        }
    }
};

// A room of boxes and pawns with bullets bouncing through it and lasers sweeping it.
class Battle {
public:
    explicit Battle(const BattleLayout& layout) {
        RegisterBulletComponents();
        for (const BoxPlacement& placement : layout.boxes) {
            eng::SceneObject& box = eng::SceneObject::Create("box");
            box.SetLayer(Layer::TileWall);
            box.GetTransform().SetPosition(placement.position);
            auto& collider = box.AddComponent<eng::BoxCollider>();
            collider.SetSize(placement.size);
            collider.SetStatic(true);
        }
        for (std::size_t i = 0; i < layout.pawns.size(); ++i) {
            eng::SceneObject& object = eng::SceneObject::Create("pawn");
            object.SetLayer(Layer::Monster);
            object.GetTransform().SetPosition(layout.pawns[i]);
            auto& body = object.AddComponent<eng::SphereCollider>();
            body.SetRadius(kPawnRadius);
            body.SetTrigger(true);
            auto& pawn = object.AddComponent<PawnScript>();
            pawn.PawnID = static_cast<int>(i) + 1;
            pawn.PawnType = "Monster";
            pawn.Init(kPawnRadius);
        }
        for (std::size_t i = 0; i < layout.bullets.size(); ++i) {
            const BulletPlacement& placement = layout.bullets[i];
            eng::SceneObject& object = eng::SceneObject::Create(placement.laser ? "laser" : "bullet");
            object.SetLayer(Layer::Bullet);
            object.GetTransform().SetPosition(placement.position);
            auto& bullet = object.AddComponent<BulletScript>();
            BulletScriptParam param;
            param.ID = static_cast<int>(i) + 1;
            param.FlyType = placement.laser ? BulletFlyType::Laser : BulletFlyType::Straight;
            param.Direction = placement.direction;
            param.Speed = 12;
            param.MaxDistance = placement.laser ? kLaserReach : 1e6f;
            param.TargetLayerMask = placement.laser ? kMonsters : kWalls | kMonsters;
            param.BounceCount = 1000000;
            param.Pierce = true;
            bullet.Init(param);
            bullets.push_back(&bullet);
        }
        engine.StepFrame(kDt);  // start steps, warm pools
    }

    eng::Engine engine;
    std::vector<BulletScript*> bullets;
};

// The room of a battle (boxes and pawn bodies) in a bare Bullet collision world.
struct BulletRoom : bench::RawBulletWorld {
    explicit BulletRoom(const BattleLayout& layout) {
        for (const BoxPlacement& box : layout.boxes) {
            Add(std::make_unique<btBoxShape>(Bt(box.size * 0.5f)), box.position, Layer::TileWall, false);
        }
        for (const Vector3& pawn : layout.pawns) {
            Add(std::make_unique<btSphereShape>(kPawnRadius), pawn, Layer::Monster, true);
        }
    }
};

template <class Callback>
Callback& Masked(Callback& callback, int mask) {
    callback.m_collisionFilterGroup = -1;
    callback.m_collisionFilterMask = mask;
    return callback;
}

void Report(benchmark::State& state, std::uint64_t allocationsBefore) {
    state.counters["allocs_per_frame"] = benchmark::Counter(
        double(thimbra::tools::HeapAllocationCount() - allocationsBefore) / double(state.iterations()));
    state.counters["peak_MiB"] = double(thimbra::tools::PeakHeapBytes()) / (1024.0 * 1024.0);
}

int Scale(const benchmark::State& state) { return static_cast<int>(state.range(0)); }

void BM_BattleFrame(benchmark::State& state) {
    Battle battle(BattleLayout(Scale(state)));
    const auto before = thimbra::tools::HeapAllocationCount();
    for (auto _ : state) battle.engine.StepFrame(kDt);
    Report(state, before);
}
BENCHMARK(BM_BattleFrame)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

// The sweeps the flights make in one frame, from the same places, issued to a bare Bullet world that holds
// the same room: per straight bullet a wall ray and a pawn sphere sweep, per laser a wall sweep and an
// all-hits pawn sweep. The battle frame against this reads the cost of the engine's layer over Bullet.
void BM_SameSweepsOnBullet(benchmark::State& state) {
    const BattleLayout layout(Scale(state));
    Battle battle(layout);
    BulletRoom room(layout);
    const float radius = BattleData::BulletRadius;
    const btSphereShape sphere(radius);
    const auto before = thimbra::tools::HeapAllocationCount();
    for (auto _ : state) {
        int hits = 0;
        for (const BulletScript* bullet : battle.bullets) {
            const eng::Transform& transform = bullet->GetTransform();
            const Vector3 dir = transform.Forward();
            const Vector3 origin = transform.Position() - dir * (2 * radius);
            const btTransform from(btQuaternion::getIdentity(), Bt(origin));
            const auto sweepTo = [&](float length) {
                return btTransform(btQuaternion::getIdentity(), Bt(origin + dir * length));
            };
            if (bullet->Param().FlyType == BulletFlyType::Laser) {
                const btTransform wallEnd = sweepTo(kLaserReach);
                btCollisionWorld::ClosestConvexResultCallback wall(from.getOrigin(), wallEnd.getOrigin());
                room.world.convexSweepTest(&sphere, from, wallEnd, Masked(wall, Layer::BulletBlockLayer));
                bench::AllSweepHits<RaycastHitPool::kBufferSize> pawns;
                room.world.convexSweepTest(&sphere, from, sweepTo(kLaserReach - 2), Masked(pawns, kMonsters));
                hits += wall.hasHit() + pawns.count;
            } else {
                const float length = 12 * kDt + 3 * radius;
                const btTransform end = sweepTo(length);
                btCollisionWorld::ClosestRayResultCallback wall(from.getOrigin(), end.getOrigin());
                room.world.rayTest(from.getOrigin(), end.getOrigin(), Masked(wall, kWalls));
                btCollisionWorld::ClosestConvexResultCallback pawn(from.getOrigin(), end.getOrigin());
                room.world.convexSweepTest(&sphere, from, end, Masked(pawn, kMonsters));
                hits += wall.hasHit() + pawn.hasHit();
            }
        }
        benchmark::DoNotOptimize(hits);
    }
    Report(state, before);
}
BENCHMARK(BM_SameSweepsOnBullet)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

// As BM_BattleFrame with one Lua listener on every bullet's onHit, added through the binding layer.
void BM_BattleFrameWithScriptListeners(benchmark::State& state) {
    AddBulletScriptBindings();
    Battle battle(BattleLayout(1));
    eng::bind::LuaEnv env(luaL_newstate());
    eng::bind::ScriptBindings::ApplyAll(env.Bindings());
    (void)env.DoString("hits = 0; function OnHit(info) hits = hits + 1 end", "=bench");
    lua_getglobal(env.State(), "OnHit");
    const eng::bind::FunctionRef onHit(env.State(), -1);
    lua_pop(env.State(), 1);
    for (BulletScript* bullet : battle.bullets) eng::bind::AddScriptListener(bullet->onHit, onHit);
    battle.engine.StepFrame(kDt);
    const auto before = thimbra::tools::HeapAllocationCount();
    for (auto _ : state) battle.engine.StepFrame(kDt);
    Report(state, before);
    lua_getglobal(env.State(), "hits");
    state.counters["script_hits_per_frame"] = double(lua_tointeger(env.State(), -1)) / double(state.iterations() + 1);
    lua_pop(env.State(), 1);
}
BENCHMARK(BM_BattleFrameWithScriptListeners)->Unit(benchmark::kMillisecond);

// A script's all-hits query into its own table, in the scripts' form, from the middle of the battle room
// across it: what a script that sweeps every frame costs, and that once warm it allocates nothing, in C++
// or in Lua. `query` is the script function's body; BM_SameQueryDirect is the C++ call into a pooled buffer.
void RunScriptQuery(benchmark::State& state, const char* query) {
    AddBulletScriptBindings();
    Battle battle(BattleLayout(1));
    // Lua's own allocations are not operator new's: the counting allocator of the script layer counts them.
    eng::bind::LuaEnv env(lua_newstate(&eng::bind::CountingScriptAllocator, nullptr));
    eng::bind::ScriptBindings::ApplyAll(env.Bindings());
    const std::string chunk = std::string("local origin, dir, mask = Vector3(0, 1, 0), Vector3(1, 0, 0.3), ") +
                              std::to_string(kWalls | kMonsters) + "\nlocal buffer = {}\n" +
                              "bullet = SceneObject.New('bullet'):AddComponent('BulletScript')\n" +
                              "bullet:Init({ ID = 1, FlyType = 0, Direction = dir })\n" +
                              "function Query() " + query + " end";
    if (const auto failure = env.DoString(chunk, "=bench")) {
        state.SkipWithError(failure->message.c_str());
        return;
    }
    lua_State* L = env.State();
    const auto call = [L] {
        lua_getglobal(L, "Query");
        lua_call(L, 0, 1);
        const auto hits = lua_tointeger(L, -1);
        lua_pop(L, 1);
        return hits;
    };
    const auto warmHits = call();  // fills the table's entries once
    lua_gc(L, LUA_GCSTOP, 0);     // no collection steps inside the measurement
    const auto before = thimbra::tools::HeapAllocationCount();
    const auto luaBefore = eng::bind::ScriptAllocationCount();
    for (auto _ : state) benchmark::DoNotOptimize(call());
    state.counters["allocs_per_call"] = double(thimbra::tools::HeapAllocationCount() - before) / double(state.iterations());
    state.counters["lua_allocs_per_call"] = double(eng::bind::ScriptAllocationCount() - luaBefore) / double(state.iterations());
    state.counters["hits"] = double(warmHits);
}

void BM_ScriptSphereHitAllIntoTable(benchmark::State& state) {
    RunScriptQuery(state, "return RaycastTool.CheckSphereHitAll(origin, dir, 0.4, 40, buffer, mask)");
}
BENCHMARK(BM_ScriptSphereHitAllIntoTable);

void BM_ScriptBulletCheckHitAllIntoTable(benchmark::State& state) {
    RunScriptQuery(state, "return bullet:CheckHitAll(false, dir, 40, buffer, mask)");
}
BENCHMARK(BM_ScriptBulletCheckHitAllIntoTable);

void BM_SameQueryDirect(benchmark::State& state) {
    Battle battle(BattleLayout(1));
    auto buffer = RaycastHitPool::GetRaycastHitBuff();
    const auto before = thimbra::tools::HeapAllocationCount();
    int hits = 0;
    for (auto _ : state) {
        hits = RaycastTool::CheckSphereHitAll({0, 1, 0}, {1, 0, 0.3f}, 0.4f, 40, *buffer, kWalls | kMonsters);
        benchmark::DoNotOptimize(hits);
    }
    state.counters["allocs_per_call"] = double(thimbra::tools::HeapAllocationCount() - before) / double(state.iterations());
    state.counters["hits"] = double(hits);
}
BENCHMARK(BM_SameQueryDirect);
const bool g_summary = [] {
    for (const char* scale : {"/1", "/10"}) {
        bench::CompareWithBaseline(std::string("BM_BattleFrame") + scale, std::string("BM_SameSweepsOnBullet") + scale);
    }
    bench::ReportGrowthPerDecade("BM_BattleFrame");
    bench::ReportGrowthPerDecade("BM_SameSweepsOnBullet");
    return true;
}();

}  // namespace
}  // namespace thimbra

int main(int argc, char** argv) { return thimbra::bench::RunBenchmarksWithSummary(argc, argv); }
