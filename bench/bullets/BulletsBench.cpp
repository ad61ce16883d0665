#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/support/AllocationCounter.h"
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

namespace thimbra {
namespace {

using eng::Vector3;

constexpr int kBoxes = 300;
constexpr int kPawns = 100;
constexpr int kBullets = 1000;
constexpr int kLasers = 100;
constexpr float kRoom = 50;  // half the side of the room
constexpr float kDt = 1.0f / 60;
constexpr int kWalls = 1 << Layer::TileWall;
constexpr int kMonsters = 1 << Layer::Monster;

// A room of boxes and pawns with bullets bouncing through it and lasers sweeping it. Everything is placed
// from a fixed seed, so every run measures the same battle.
class Battle {
public:
    Battle() {
        RegisterBulletComponents();
        std::mt19937 random(7);
        std::uniform_real_distribution<float> across(-kRoom, kRoom);
        std::uniform_real_distribution<float> size(0.5f, 3);
        for (int i = 0; i < kBoxes; ++i) {
            eng::SceneObject& box = eng::SceneObject::Create("box");
            box.SetLayer(Layer::TileWall);
            box.GetTransform().SetPosition({across(random), 1, across(random)});
            auto& collider = box.AddComponent<eng::BoxCollider>();
            collider.SetSize({size(random), 2, size(random)});
            collider.SetStatic(true);
        }
        for (int i = 0; i < kPawns; ++i) {
            eng::SceneObject& object = eng::SceneObject::Create("pawn");
            object.SetLayer(Layer::Monster);
            object.GetTransform().SetPosition({across(random), 1, across(random)});
            auto& body = object.AddComponent<eng::SphereCollider>();
            body.SetRadius(0.6f);
            body.SetTrigger(true);
            auto& pawn = object.AddComponent<PawnScript>();
            pawn.PawnID = i + 1;
            pawn.PawnType = "Monster";
            pawn.Init(0.6f);
        }
        std::uniform_real_distribution<float> turn(-1, 1);
        for (int i = 0; i < kBullets + kLasers; ++i) {
            const bool laser = i >= kBullets;
            eng::SceneObject& object = eng::SceneObject::Create(laser ? "laser" : "bullet");
            object.SetLayer(Layer::Bullet);
            object.GetTransform().SetPosition({across(random), 1, across(random)});
            auto& bullet = object.AddComponent<BulletScript>();
            BulletScriptParam param;
            param.ID = i + 1;
            param.FlyType = laser ? BulletFlyType::Laser : BulletFlyType::Straight;
            param.Direction = {turn(random), 0, turn(random)};
            param.Speed = 12;
            param.MaxDistance = laser ? 15 : 1e6f;
            param.TargetLayerMask = laser ? kMonsters : kWalls | kMonsters;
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

void Report(benchmark::State& state, std::uint64_t allocationsBefore) {
    state.counters["allocs_per_frame"] = benchmark::Counter(
        double(bench::AllocationCount() - allocationsBefore) / double(state.iterations()));
    state.counters["peak_MiB"] = double(bench::PeakAllocatedBytes()) / (1024.0 * 1024.0);
}

void BM_BattleFrame(benchmark::State& state) {
    Battle battle;
    const auto before = bench::AllocationCount();
    for (auto _ : state) battle.engine.StepFrame(kDt);
    Report(state, before);
}
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMillisecond);

// The sweeps the flights make in one frame, issued straight to the physics world from the same places:
// per straight bullet a wall ray and a pawn sphere sweep, per laser a wall sweep and an all-hits pawn sweep.
void BM_SameSweepsDirect(benchmark::State& state) {
    Battle battle;
    eng::PhysicsWorld& physics = eng::PhysicsWorld::Of(battle.engine);
    auto buffer = RaycastHitPool::GetRaycastHitBuff();
    const float radius = BattleData::BulletRadius;
    const auto before = bench::AllocationCount();
    for (auto _ : state) {
        int hits = 0;
        for (const BulletScript* bullet : battle.bullets) {
            const eng::Transform& transform = bullet->GetTransform();
            const Vector3 dir = transform.Forward();
            const Vector3 origin = transform.Position() - dir * (2 * radius);
            eng::PhysicsHit hit;
            if (bullet->Param().FlyType == BulletFlyType::Laser) {
                hits += physics.SphereCast(origin, radius, dir, 15, Layer::BulletBlockLayer, &hit);
                hits += physics.SphereCastAll(origin, radius, dir, 13, *buffer, kMonsters);
            } else {
                const float length = 12 * kDt + 3 * radius;
                hits += physics.Raycast(origin, dir, length, kWalls, &hit);
                hits += physics.SphereCast(origin, radius, dir, length, kMonsters, &hit);
            }
        }
        benchmark::DoNotOptimize(hits);
    }
    Report(state, before);
}
BENCHMARK(BM_SameSweepsDirect)->Unit(benchmark::kMillisecond);

// As BM_BattleFrame with one Lua listener on every bullet's onHit, added through the binding layer.
void BM_BattleFrameWithScriptListeners(benchmark::State& state) {
    AddBulletScriptBindings();
    Battle battle;
    eng::bind::LuaEnv env(luaL_newstate());
    eng::bind::ScriptBindings::ApplyAll(env.Bindings());
    (void)env.DoString("hits = 0; function OnHit(info) hits = hits + 1 end", "=bench");
    lua_getglobal(env.State(), "OnHit");
    const eng::bind::FunctionRef onHit(env.State(), -1);
    lua_pop(env.State(), 1);
    for (BulletScript* bullet : battle.bullets) eng::bind::AddScriptListener(bullet->onHit, onHit);
    battle.engine.StepFrame(kDt);
    const auto before = bench::AllocationCount();
    for (auto _ : state) battle.engine.StepFrame(kDt);
    Report(state, before);
    lua_getglobal(env.State(), "hits");
    state.counters["script_hits_per_frame"] = double(lua_tointeger(env.State(), -1)) / double(state.iterations() + 1);
    lua_pop(env.State(), 1);
}
BENCHMARK(BM_BattleFrameWithScriptListeners)->Unit(benchmark::kMillisecond);

// Lua's own allocations (its allocator is not operator new): new blocks and blocks that grow.
std::uint64_t g_luaAllocations = 0;
void* CountingLuaAlloc(void*, void* block, std::size_t oldSize, std::size_t newSize) {
    if (newSize == 0) {
        std::free(block);
        return nullptr;
    }
    if (!block || newSize > oldSize) ++g_luaAllocations;
    return std::realloc(block, newSize);
}

// A script's all-hits query into its own table, in the scripts' form, from the middle of the battle room
// across it: what a script that sweeps every frame costs, and that once warm it allocates nothing, in C++
// or in Lua. `query` is the script function's body; BM_SameQueryDirect is the C++ call into a pooled buffer.
void RunScriptQuery(benchmark::State& state, const char* query) {
    AddBulletScriptBindings();
    Battle battle;
    eng::bind::LuaEnv env(lua_newstate(&CountingLuaAlloc, nullptr));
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
    const auto before = bench::AllocationCount();
    const auto luaBefore = g_luaAllocations;
    for (auto _ : state) benchmark::DoNotOptimize(call());
    state.counters["allocs_per_call"] = double(bench::AllocationCount() - before) / double(state.iterations());
    state.counters["lua_allocs_per_call"] = double(g_luaAllocations - luaBefore) / double(state.iterations());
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
    Battle battle;
    auto buffer = RaycastHitPool::GetRaycastHitBuff();
    const auto before = bench::AllocationCount();
    int hits = 0;
    for (auto _ : state) {
        hits = RaycastTool::CheckSphereHitAll({0, 1, 0}, {1, 0, 0.3f}, 0.4f, 40, *buffer, kWalls | kMonsters);
        benchmark::DoNotOptimize(hits);
    }
    state.counters["allocs_per_call"] = double(bench::AllocationCount() - before) / double(state.iterations());
    state.counters["hits"] = double(hits);
}
BENCHMARK(BM_SameQueryDirect);

}  // namespace
}  // namespace thimbra

BENCHMARK_MAIN();
