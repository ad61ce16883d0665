#pragma once

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/math/Vector3.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterMover.h"
#include "src/battle/Layer.h"
#include "src/battle/PawnType.h"
#include "src/battle/pawns/MasterScript.h"
#include "src/battle/pawns/MonsterScript.h"
#include "src/battle/pawns/PawnComponents.h"
#include "src/battle/pawns/PawnScript.h"
#include "src/battle/pawns/PetScript.h"
#include "tests/support/World.h"

namespace thimbra::test {

// What a monster raised, in order.
struct MonsterRecord {
    std::vector<bool> moveEnds;
    std::vector<float> moveEndTimes;
    std::vector<float> moves;
    int bornOvers = 0;
    std::vector<float> masterContacts;  // game times
};

// A small room of real colliders: a floor (the Default layer, walked on, blocking nothing of the pawns'
// guards), static walls and blocks placed by the test, and, when asked for, a nav mesh built from them.
// Pawns stand on the floor (y = 0) with upright capsules 2 high and 0.5 wide from their root up.
class PawnRoom : public World {
protected:
    static constexpr float kDt = 1.0f / 16;  // exact in binary, so frame times add up exactly
    static constexpr int kWalls = 1 << Layer::TileWall;
    static constexpr int kScene = 1 << Layer::Scene;
    static constexpr int kMonsters = 1 << Layer::Monster;

    PawnRoom() { RegisterPawnComponents(); }

    eng::SceneObject& AddBlock(eng::Vector3 centre, eng::Vector3 size, int layer, const std::string& name = "block") {
        eng::SceneObject& object = Spawn(name);
        object.GetTransform().SetPosition(centre);
        object.SetLayer(layer);
        auto& box = object.AddComponent<eng::BoxCollider>();
        box.SetSize(size);
        box.SetStatic(true);
        return object;
    }
    eng::SceneObject& AddWall(eng::Vector3 centre, eng::Vector3 size) {
        return AddBlock(centre, size, Layer::TileWall, "wall");
    }
    void AddFloor(float size = 30) { AddBlock({0, -0.5f, 0}, {size, 1, size}, 0, "floor"); }
    // Walkable areas keep radius + PawnMinDistance from what blocks, so that the guarded moves of the
    // pawns that follow a path never find the Scene layer in their way.
    void BuildNavMesh() {
        eng::NavMeshBuildSettings settings;
        settings.agentRadius = 1;
        std::string error;
        ASSERT_TRUE(eng::NavigationSystem::Of(GetEngine()).BuildNavMesh(settings, error)) << error;
    }

    static void AddBody(eng::SceneObject& object) {
        auto& capsule = object.AddComponent<eng::CapsuleCollider>();
        capsule.SetCenter({0, 1, 0});
        capsule.SetHeight(2);
        capsule.SetRadius(0.5f);
    }
    static PawnScript& AddPawnScript(eng::SceneObject& object, int id, const char* type) {
        auto& pawn = object.AddComponent<PawnScript>();
        pawn.PawnID = id;
        pawn.PawnType = type;
        pawn.Init(0.5f);
        return pawn;
    }

    MonsterScript& AddMonster(eng::Vector3 position, int id, int blockMask = kWalls, bool withAgent = false,
                              bool movable = true) {
        eng::SceneObject& object = Spawn("monster" + std::to_string(id));
        object.GetTransform().SetPosition(position);
        object.SetLayer(Layer::Monster);
        AddBody(object);
        if (withAgent) object.AddComponent<eng::NavAgent>();
        AddPawnScript(object, id, PawnType::Monster);
        auto& monster = object.AddComponent<MonsterScript>();
        monster.Init(movable, blockMask);
        return monster;
    }
    void Record(MonsterScript& monster, MonsterRecord& record) {
        monster.onMoveEnd.AddListener([this, &record](bool ended) {
            record.moveEnds.push_back(ended);
            record.moveEndTimes.push_back(Now());
        });
        monster.onMove.AddListener([&record](float distance) { record.moves.push_back(distance); });
        monster.onBornOver.AddListener([&record] { ++record.bornOvers; });
        monster.onCollideMaster.AddListener(
            [this, &record](eng::Vector3, eng::Vector3) { record.masterContacts.push_back(Now()); });
    }

    // The master: the character mover on the root (Player layer), the pawn on the child "cha".
    MasterScript& AddMaster(eng::Vector3 position, int id = 1) {
        eng::SceneObject& root = Spawn("master");
        root.GetTransform().SetPosition(position);
        root.SetLayer(Layer::Player);
        auto& mover = root.AddComponent<eng::CharacterMover>();
        mover.SetCenter({0, 1, 0});
        mover.SetHeight(2);
        mover.SetRadius(0.5f);
        eng::SceneObject& cha = Spawn("cha", &root.GetTransform());
        AddPawnScript(cha, id, PawnType::Player);
        auto& master = root.AddComponent<MasterScript>();
        master.Init(&cha);
        return master;
    }

    PetScript& AddPet(eng::Vector3 position, int id = 2) {
        eng::SceneObject& object = Spawn("pet");
        object.GetTransform().SetPosition(position);
        object.SetLayer(Layer::Pet);
        AddBody(object);
        object.AddComponent<eng::NavAgent>();
        AddPawnScript(object, id, PawnType::Pet);
        auto& pet = object.AddComponent<PetScript>();
        pet.Init(kWalls);
        return pet;
    }

    float Now() { return GetEngine().GetClock().Time(); }
    void Step(int frames = 1) { StepFrames(frames, kDt); }
    void StepUntil(float time) {
        while (Now() < time) Step();
    }
    static eng::Vector3 PositionOf(const eng::Component& component) { return component.GetTransform().Position(); }
};

}  // namespace thimbra::test
