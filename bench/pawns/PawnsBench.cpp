#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "tools/heapcount/HeapCount.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/PhysicsWorld.h"
#include "src/battle/BattleData.h"
#include "src/battle/Layer.h"
#include "src/battle/PawnType.h"
#include "src/battle/pawns/MasterScript.h"
#include "src/battle/pawns/MonsterScript.h"
#include "src/battle/pawns/PawnComponents.h"
#include "src/battle/pawns/PawnScript.h"

namespace thimbra {
namespace {

using eng::Vector3;

constexpr float kDt = 1.0f / 60;
constexpr int kWalls = 1 << Layer::TileWall;
constexpr int kBlockers = kWalls | (1 << Layer::Scene);
constexpr float kForever = 1e6f;

// A walled room with pillars and a nav mesh, `monsters` monsters (a third each walking straight and
// bouncing, chasing the master, and following nav paths) and the master walking a circle through them,
// pushing the ones in its way. Everything is placed from a fixed seed, so every run measures the same room.
class PawnRoom {
public:
    PawnRoom(int count, float half) {
        RegisterPawnComponents();
        Box({0, -0.5f, 0}, {2 * half, 1, 2 * half}, 0);
        Box({0, 1, half + 0.5f}, {2 * half + 2, 2, 1}, Layer::TileWall);
        Box({0, 1, -half - 0.5f}, {2 * half + 2, 2, 1}, Layer::TileWall);
        Box({half + 0.5f, 1, 0}, {1, 2, 2 * half}, Layer::TileWall);
        Box({-half - 0.5f, 1, 0}, {1, 2, 2 * half}, Layer::TileWall);
        std::mt19937 random(11);
        std::uniform_real_distribution<float> across(-half + 1.5f, half - 1.5f);
        for (int i = 0; i < int(half / 3); ++i) Box({across(random), 1, across(random)}, {1.5f, 2, 1.5f}, Layer::Scene);
        eng::NavMeshBuildSettings settings;
        settings.agentRadius = 1;
        std::string error;
        if (!eng::NavigationSystem::Of(engine).BuildNavMesh(settings, error)) throw std::runtime_error(error);

        master = &AddMaster();
        std::uniform_real_distribution<float> turn(-1, 1);
        for (int i = 0; i < count; ++i) {
            MonsterScript& monster = AddMonster({across(random), 0, across(random)}, i + 10, i % 3 == 2);
            switch (i % 3) {
                case 0: monster.MoveToDir(kForever, {turn(random), 0, turn(random)}, 3, kBlockers, true); break;
                case 1: monster.MoveToTarget(kForever, &master->Owner(), 2, kBlockers); break;
                default: monster.MoveNav(kForever, 3, {across(random), 0, across(random)}, 0.5f); break;
            }
            monster.StartMoveEvent();
            monsters.push_back(&monster);
        }
        // Start steps, paths, warm pools and buffers, and the crowd settles (contact lists at their high).
        for (int i = 0; i < 600; ++i) Frame();
    }

    // One frame: the master walks on along its circle (as the joystick would move it), then the engine steps.
    void Frame() {
        angle_ += kDt * 0.5f;
        const Vector3 direction{std::cos(angle_), 0, std::sin(angle_)};
        master->Rotate({0, std::atan2(direction.x, direction.z) * 57.29578f, 0});
        master->Move(direction * (6 * kDt));
        engine.StepFrame(kDt);
    }

    eng::Engine engine;
    MasterScript* master = nullptr;
    std::vector<MonsterScript*> monsters;

private:
    void Box(Vector3 centre, Vector3 size, int layer) {
        eng::SceneObject& object = eng::SceneObject::Create("box");
        object.SetLayer(layer);
        object.GetTransform().SetPosition(centre);
        auto& box = object.AddComponent<eng::BoxCollider>();
        box.SetSize(size);
        box.SetStatic(true);
    }
    MasterScript& AddMaster() {
        eng::SceneObject& root = eng::SceneObject::Create("master");
        root.SetLayer(Layer::Player);
        auto& mover = root.AddComponent<eng::CharacterMover>();
        mover.SetCenter({0, 1, 0});
        eng::SceneObject& cha = eng::SceneObject::Create("cha", &root.GetTransform());
        auto& pawn = cha.AddComponent<PawnScript>();
        pawn.PawnType = PawnType::Player;
        pawn.Init(0.5f);
        auto& script = root.AddComponent<MasterScript>();
        script.Init(&cha);
        return script;
    }
    MonsterScript& AddMonster(Vector3 position, int id, bool withAgent) {
        eng::SceneObject& object = eng::SceneObject::Create("monster");
        object.SetLayer(Layer::Monster);
        object.GetTransform().SetPosition(position);
        auto& body = object.AddComponent<eng::CapsuleCollider>();
        body.SetCenter({0, 1, 0});
        if (withAgent) object.AddComponent<eng::NavAgent>();
        auto& pawn = object.AddComponent<PawnScript>();
        pawn.PawnID = id;
        pawn.PawnType = PawnType::Monster;
        pawn.Init(0.5f);
        auto& monster = object.AddComponent<MonsterScript>();
        monster.Init(true, kWalls);
        return monster;
    }

    float angle_ = 0;
};

void Report(benchmark::State& state, std::uint64_t allocationsBefore) {
    state.counters["allocs_per_frame"] = benchmark::Counter(
        double(thimbra::tools::HeapAllocationCount() - allocationsBefore) / double(state.iterations()));
    state.counters["peak_MiB"] = double(thimbra::tools::PeakHeapBytes()) / (1024.0 * 1024.0);
}

// Arguments: monsters, half the side of the room.
void BM_PawnRoomFrame(benchmark::State& state) {
    PawnRoom room(int(state.range(0)), float(state.range(1)));
    const auto before = thimbra::tools::HeapAllocationCount();
    for (auto _ : state) room.Frame();
    Report(state, before);
}
BENCHMARK(BM_PawnRoomFrame)->Args({200, 20})->Args({200, 40})->Args({50, 20})->Unit(benchmark::kMillisecond);

// Every monster's guarded capsule move (the ray and the capsule sweep of MonsterCapsuleMove, then the
// translation), against the same ray, sweep and translation issued straight to the physics world, timed
// in the same run; the ratio is guarded / raw. The motion alternates, so the monsters stay in place.
void BM_GuardedMovesAgainstRawCasts(benchmark::State& state) {
    PawnRoom room(int(state.range(0)), float(state.range(1)));
    eng::PhysicsWorld& physics = eng::PhysicsWorld::Of(room.engine);
    using Clock = std::chrono::steady_clock;
    Clock::duration guarded{}, raw{};
    float sign = 1;
    const auto before = thimbra::tools::HeapAllocationCount();
    for (auto _ : state) {
        sign = -sign;
        const Vector3 motion{0.05f * sign, 0, 0.03f * sign};
        int moved = 0;
        const auto start = Clock::now();
        for (MonsterScript* monster : room.monsters) moved += monster->MonsterCapsuleMove(motion, kBlockers);
        const auto middle = Clock::now();
        const float length = motion.Length();
        const Vector3 direction = motion / length;
        for (MonsterScript* monster : room.monsters) {
            eng::Transform& transform = monster->GetTransform();
            const eng::CapsuleCollider& body = *monster->Body();
            const Vector3 centre = transform.Position() + body.Center();
            const float half = body.Height() / 2 - body.Radius();
            eng::PhysicsHit hit;
            const bool blocked =
                physics.Raycast(transform.Position() + Vector3{0, 0.5f, 0}, direction,
                                monster->Radius() + length + BattleData::PawnMinDistance, kBlockers, &hit) ||
                physics.CapsuleCast(centre + Vector3{0, half, 0}, centre - Vector3{0, half, 0}, body.Radius(),
                                    direction, length + BattleData::PawnMinDistance, kBlockers, &hit);
            if (!blocked) {
                transform.Translate(-motion, true);  // undoes the guarded move's step: the next pair starts alike
                ++moved;
            }
        }
        const auto end = Clock::now();
        guarded += middle - start;
        raw += end - middle;
        benchmark::DoNotOptimize(moved);
    }
    Report(state, before);
    const auto perFrame = [&state](Clock::duration total) {
        return double(std::chrono::duration_cast<std::chrono::nanoseconds>(total).count()) / double(state.iterations());
    };
    state.counters["guarded_us"] = perFrame(guarded) / 1000;
    state.counters["raw_us"] = perFrame(raw) / 1000;
    state.counters["ratio"] = perFrame(guarded) / perFrame(raw);
}
BENCHMARK(BM_GuardedMovesAgainstRawCasts)->Args({200, 20})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace thimbra

BENCHMARK_MAIN();
