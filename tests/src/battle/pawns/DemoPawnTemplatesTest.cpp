/*
 * Loads prefabs and a scene from the demo content and runs the pawn scripts on them, so content
 * that no longer fits the scripts fails a test. Read supplies the text, Make turns a prefab into a
 * placed object, and LoadRoom adds the scene with its nav mesh. Order matters: an object is
 * placed, then Init runs, and after that its agent, animator and moves are used.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationSystem.h"
#include "src/battle/pawns/MasterAnim.h"
#include "src/battle/pawns/MonsterMeleeColliderScript.h"
#include "tests/src/battle/pawns/PawnRoom.h"

namespace thimbra {
namespace {

using eng::Vector3;

// The demo content's master, pet, monsters and room make pawns that work in a room with its nav mesh.
class DemoPawnTemplatesTest : public test::PawnRoom {
protected:
    // Falls back to the working directory when THIMBRA_SOURCE_DIR is not set. A file that cannot
    // be opened raises nothing here: the result is an empty string, which goes on to the parser.
    static std::string Read(const std::string& packagePath) {
        const char* root = std::getenv("THIMBRA_SOURCE_DIR");
        std::ifstream file(std::string(root ? root : ".") + "/content/demo/Assets/AssetsPackage/" + packagePath);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    // Checks with EXPECT and returns null because gtest's ASSERT macros need a function that
    // returns void. Null means a failed parse, by then already recorded.
    eng::SceneObject* Make(const std::string& packagePath, Vector3 position) {
        std::string error;
        auto parsed = eng::Template::Parse(Read(packagePath), packagePath, error);
        EXPECT_TRUE(parsed) << error;
        if (!parsed) return nullptr;
        eng::SceneObject* object = parsed->Instantiate(nullptr);
        object->GetTransform().SetPosition(position);
        return object;
    }
    // A failed ASSERT leaves this helper, not the test that called it, so the test checks the nav
    // mesh itself.
    void LoadRoom() {
        std::string error;
        auto room = eng::Template::Parse(Read("scenes/room.scene"), "scenes/room.scene", error);
        ASSERT_TRUE(room) << error;
        GetEngine().LoadScene(*room, "Room", eng::Engine::LoadMode::Additive);
        Step();  // the surface builds the mesh when it starts
    }
};

TEST_F(DemoPawnTemplatesTest, TheRoomBringsItsNavMeshAndTheWalkerFindsItsWayOnIt) {
    LoadRoom();
    ASSERT_NE(eng::NavigationSystem::Of(GetEngine()).CurrentNavMesh(), nullptr);
    eng::SceneObject* object = Make("battle/prefabs/monster_walker.prefab", {-6, 0, 11});
    ASSERT_NE(object, nullptr);
    auto* walker = object->GetComponent<MonsterScript>();
    walker->Init(true, kWalls);
    ASSERT_TRUE(walker->meleeCollider);
    EXPECT_EQ(walker->meleeCollider->Owner().Name(), "melee");
    EXPECT_NE(walker->meleeCollider->Owner().GetComponent<MonsterMeleeColliderScript>(), nullptr);
    ASSERT_NE(walker->NavAgent(), nullptr);
    // The straight way is 4 across and 17 along, about 17.5 units or nearly 6 s at speed 3.
    // Looking at 7 s leaves time for the detour while the 8 s of the move still run, so moveEnds
    // has to be empty.
    walker->MoveNav(8, 3, {-2, 0, -6}, 0.5f);
    test::MonsterRecord record;
    Record(*walker, record);
    StepUntil(7);
    EXPECT_LT(eng::Distance(PositionOf(*walker), {-2, 0, -6}), 1.2f) << "round the pillar and the barrier";
    EXPECT_TRUE(record.moveEnds.empty());
}

TEST_F(DemoPawnTemplatesTest, TheMasterPetAndHopperAreReadyForTheirScripts) {
    eng::SceneObject* masterObject = Make("battle/prefabs/master.prefab", {0, 0, 0});
    ASSERT_NE(masterObject, nullptr);
    auto* master = masterObject->GetComponent<MasterScript>();
    eng::Transform* cha = masterObject->GetTransform().Find("cha");
    ASSERT_NE(cha, nullptr);
    master->Init(&cha->Owner());
    ASSERT_NE(master->Controller(), nullptr);
    ASSERT_NE(master->Anim()->Animator(), nullptr);
    master->Anim()->Walk(true);
    Step();
    EXPECT_EQ(master->Anim()->Animator()->CurrentStateName(), "Walk");

    eng::SceneObject* petObject = Make("battle/prefabs/pet.prefab", {2, 0, 0});
    auto* pet = petObject->GetComponent<PetScript>();
    pet->Init(kWalls);
    EXPECT_FLOAT_EQ(pet->Radius(), 0.4f);
    EXPECT_NE(pet->NavAgent(), nullptr);

    eng::SceneObject* hopperObject = Make("battle/prefabs/monster_hopper.prefab", {0, 0, 0});
    auto* hopper = hopperObject->GetComponent<MonsterScript>();
    hopper->Init(true, kWalls);
    EXPECT_EQ(hopper->NavAgent(), nullptr);
    hopper->Born(MonsterScript::kBornThrow, {6, 3, 6}, {0, 0, 6}, 0);
    Step();
    // Copied after a single frame, with the clip still near its start. By 1.5 s both the flight
    // and the clip have to be over.
    const Vector3 bornScale = hopperObject->GetTransform().Find("body")->LocalScale();
    EXPECT_LT(bornScale.x, 1) << "the entrance clip grows the body";
    StepUntil(1.5f);
    EXPECT_EQ(PositionOf(*hopper), Vector3(0, 0, 6));
    EXPECT_EQ(hopperObject->GetTransform().Find("body")->LocalScale(), Vector3::One());
}

}  // namespace
}  // namespace thimbra
