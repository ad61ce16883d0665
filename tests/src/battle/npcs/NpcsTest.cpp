/*
 * Checks the NPC components in a small room: talk zones, orbiting guardians, an NPC that walks
 * through doors, a cage and a tappable role. Objects are built from inline JSON templates or by
 * adding components, set going with calls such as Init, Rotate, MoveTo or Open, and then stepped
 * in frames of 1/16 s. Listeners collect event times or counts, which are compared with the
 * expected rhythm. Times passed to StepUntil are absolute, so tests that wait from a certain
 * moment add to Now().
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Template.h"
#include "engine/input/InputSystem.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavObstacle.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "src/base/Logger.h"
#include "src/battle/BattleData.h"
#include "src/battle/npcs/GuardianScript.h"
#include "src/battle/npcs/NpcComponents.h"
#include "src/battle/npcs/NpcMovableScript.h"
#include "src/battle/npcs/NpcScript.h"
#include "src/battle/npcs/PrisonScript.h"
#include "src/battle/npcs/RoleScript.h"
#include "src/battle/room/DoorScript.h"
#include "tests/src/battle/room/RoomFixture.h"

namespace thimbra {
namespace {

using eng::Vector3;

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

// Bad JSON marks the test as failed with the parser's message and gives back an empty template,
// since the function has to return a value.
eng::Template ParseTemplate(const std::string& json) {
    std::string error;
    auto parsed = eng::Template::Parse(json, "test", error);
    EXPECT_TRUE(parsed) << error;
    return parsed ? std::move(*parsed) : eng::Template{};
}

class NpcsTest : public test::RoomFixture {
protected:
    // The log state is cleared because one test counts the errors logged since its start.
    NpcsTest() {
        RegisterNpcComponents();
        Logger::ResetState();
    }

    // The zone is a sphere of radius 2. "Available" names the child "mark", which starts inactive
    // so that Init can be seen to show it.
    NpcScript& AddNpc(Vector3 position) {
        eng::SceneObject& npc = *ParseTemplate(R"({"name": "npc", "components": [
            {"type": "SphereCollider", "radius": 2}, {"type": "NpcScript", "Available": "mark"}],
            "children": [{"name": "mark", "active": false}]})")
                                    .Instantiate();
        npc.GetTransform().SetPosition(position);
        return *npc.GetComponent<NpcScript>();
    }
    // Drops the height, so that objects at different heights can be compared by their distance
    // across the ground.
    static Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }
};

TEST_F(NpcsTest, AnNpcZoneIsATriggerSwitchedOffUntilInitWhichShowsItsMarker) {
    NpcScript& npc = AddNpc({0, 0, 0});
    ASSERT_NE(npc.Zone(), nullptr);
    EXPECT_TRUE(npc.Zone()->IsTrigger());
    EXPECT_FALSE(npc.Zone()->Enabled());
    EXPECT_EQ(npc.GetPlotNode(nullptr), &npc.Owner());
    npc.Init();
    EXPECT_TRUE(npc.Zone()->Enabled());
    EXPECT_TRUE(npc.Available->ActiveSelf());
    npc.Active(false);
    EXPECT_FALSE(npc.Zone()->Enabled());
    EXPECT_FALSE(npc.Available->ActiveSelf());

    eng::SceneObject& bare = Spawn("bare");
    // A capsule is not one of the expected zone shapes. The script logs an error as soon as it is
    // added, without Init, and still takes the capsule as its zone.
    bare.AddComponent<eng::CapsuleCollider>();
    const auto& plain = bare.AddComponent<NpcScript>();
    ASSERT_EQ(Logger::ErrorList().size(), 1u);
    EXPECT_EQ(Logger::ErrorList()[0], "npc script bare found no BoxCollider or SphereCollider");
    EXPECT_EQ(plain.Zone(), bare.GetComponent<eng::CapsuleCollider>()) << "any collider it has";
}

// Long after Init: at once, then every half second, four times in the first 1.9 s; one exit.
TEST_F(NpcsTest, TheMasterInAZoneIsReportedAtOnceThenEveryHalfSecondAndOnceOnLeaving) {
    NpcScript& npc = AddNpc({0, 0, 0});
    npc.Init();
    AddPet({1, 0, 0});
    AddMonster({-1, 0, 0}, 9);
    MasterScript& master = AddMaster({0, 0, 10});
    std::vector<float> triggers, exits;
    RecordTimes(npc.onTrigger, triggers);
    RecordTimes(npc.onTriggerExit, exits);
    // The pet and the monster stand inside the zone for these 3 s while the master waits at z =
    // 10, well outside the radius of 2.
    StepUntil(3);
    EXPECT_TRUE(triggers.empty()) << "the pet and the monster are not the master";
    master.GetTransform().SetPosition({0, 0, 0});
    const float entered = Now();
    // The reports fall at about 0, 0.5, 1 and 1.5 s after entry. Even if each gap stretches to
    // 0.52 s the fourth comes before 1.6 s, and the fifth cannot come before 2 s, so 1.9 s holds
    // exactly four.
    StepUntil(entered + 1.9f);
    master.GetTransform().SetPosition({0, 0, 10});
    StepUntil(entered + 2.5f);
    ASSERT_EQ(triggers.size(), 4u);
    EXPECT_LE(triggers[0] - entered, 0.021f) << "at once";
    for (std::size_t i = 1; i < triggers.size(); ++i) {
        EXPECT_GE(triggers[i] - triggers[i - 1], 0.5f - 1e-4f);
        EXPECT_LT(triggers[i] - triggers[i - 1], 0.52f + 1e-4f);
    }
    EXPECT_EQ(exits.size(), 1u);
}

TEST_F(NpcsTest, TheFirstReportComesNoSoonerThanHalfASecondAfterInit) {
    NpcScript& npc = AddNpc({0, 0, 0});
    AddMaster({0, 0, 0});
    // The master stands in the zone for a whole second, but the zone is off until Init, so this
    // wait does not count towards the half second. The first report is due from 1.5 s on and a
    // second not before 2 s, which is after the last frame stepped.
    StepUntil(1);
    npc.Init();
    const float initialised = Now();
    std::vector<float> triggers;
    RecordTimes(npc.onTrigger, triggers);
    StepUntil(initialised + 0.75f);
    ASSERT_EQ(triggers.size(), 1u);
    EXPECT_GE(triggers[0] - initialised, 0.5f - 1e-4f);
}

// Three guardians spread over the circle, radius 2 and 1.5 up, a turn every 1.5 s of physics time.
TEST_F(NpcsTest, GuardiansSpreadOverTheirCircleAndTurnOnceInOneAndAHalfSeconds) {
    GetEngine().GetClock().SetFixedDeltaTime(kDt);  // one physics step a frame, at exact times
    eng::SceneObject& holder = Spawn("holder");
    holder.GetTransform().SetPosition({3, 0, -1});
    std::vector<GuardianScript*> guardians;
    for (int index = 1; index <= 3; ++index) {
        auto& guardian = Spawn("guardian" + std::to_string(index)).AddComponent<GuardianScript>();
        guardian.Init(&holder.GetTransform());
        // The arguments are the number of guardians and this one's place, counted from 1. Place i
        // starts at (i - 1) / 3 of a turn, that is at 0, 120 and 240 degrees, and the guardian is
        // put there at once, before any frame runs.
        guardian.Rotate(3, index);
        guardians.push_back(&guardian);
    }
    for (int i = 0; i < 3; ++i) {
        const float angle = kTwoPi / 3 * float(i);
        EXPECT_NEAR(guardians[i]->StartAngle(), angle, 1e-6f);
        const Vector3 expected = holder.GetTransform().Position() + Vector3{2 * std::cos(angle), 1.5f, 2 * std::sin(angle)};
        EXPECT_NEAR(eng::Distance(guardians[i]->GetTransform().Position(), expected), 0, 1e-5f) << "guardian " << i + 1;
    }
    const Vector3 start = guardians[0]->GetTransform().Position();
    Step(12);
    // Around the holder at (3, 0, -1) the first guardian starts at (5, 1.5, -1), and 12 frames of
    // 1/16 s take it to (1, 1.5, -1).
    EXPECT_NEAR(eng::Distance(guardians[0]->GetTransform().Position(), holder.GetTransform().Position() + Vector3{-2, 1.5f, 0}),
                0, 1e-4f)
        << "half a turn in 0.75 s";
    Step(12);
    EXPECT_NEAR(eng::Distance(guardians[0]->GetTransform().Position(), start), 0, 1e-4f) << "a whole turn in 1.5 s";

    // A count of zero is ignored and leaves the orbit as it was; Dispose then ends the motion and
    // the guardian stays where it is.
    guardians[1]->Rotate(0, 1);  // nothing
    guardians[1]->Dispose();
    const Vector3 held = guardians[1]->GetTransform().Position();
    Step(4);
    EXPECT_EQ(guardians[1]->GetTransform().Position(), held);
}

// A monster on the orbit is swept through on several steps in a row and reported once each time the
// guardian comes round; a guardian without targets reports nothing.
TEST_F(NpcsTest, AGuardianReportsWhatItSweepsThroughOncePerContact) {
    eng::SceneObject& holder = Spawn("holder");
    auto& guardian = Spawn("guardian").AddComponent<GuardianScript>();
    auto& idle = Spawn("idle").AddComponent<GuardianScript>();
    // The guardians start at x = 2 on a circle of radius 2, so the monster at z = 2 lies on their
    // path.
    MonsterScript& monster = AddMonster({0, 0, 2}, 11);
    guardian.Init(&holder.GetTransform());
    idle.Init(&holder.GetTransform());
    // StartFunc sets the layers to look for. The idle guardian flies the same orbit through the
    // same monster without this call, so the mask is what makes the difference.
    guardian.StartFunc(kMonsters);
    std::vector<float> hits;
    std::vector<std::string> names;
    guardian.onHit.AddListener([this, &hits, &names](eng::SceneObject* object, Vector3, Vector3) {
        hits.push_back(Now());
        names.push_back(object->Name());
    });
    int idleHits = 0;
    idle.onHit.AddListener([&idleHits](eng::SceneObject*, Vector3, Vector3) { ++idleHits; });
    guardian.Rotate(1, 1);
    idle.Rotate(1, 1);
    int stepsInContact = 0;
    for (int frame = 0; frame < 48; ++frame) {  // 3 s: two turns
        Step();
        // Counts the frames spent close to the monster. More than two of them against one hit per
        // turn shows that a lasting contact is not reported again.
        if (eng::Distance(Flat(guardian.GetTransform().Position()), Flat(PositionOf(monster))) < 0.9f) ++stepsInContact;
    }
    EXPECT_GT(stepsInContact, 2) << "the guardian stays in the monster for several steps";
    ASSERT_EQ(hits.size(), 2u) << "once per turn";
    EXPECT_EQ(names[0], "monster11");
    // The hits are one turn apart, give or take little more than one frame of 0.0625 s.
    EXPECT_NEAR(hits[1] - hits[0], 1.5f, 0.07f);
    EXPECT_EQ(idleHits, 0) << "target mask 0: no hit checks";
}

// Two doors across the way: the first one sends the NPC two units past its target in the time its speed
// takes; touching the second during that walk does nothing.
TEST_F(NpcsTest, AWalkingNpcPassesADoorOnceAndReportsItWhenThroughIt) {
    // The floor has to exist before the mesh is built, because the mesh is what the agent walks
    // on.
    AddFloor();
    BuildNavMesh();
    // Both doors lie between the NPC and its end point at z = 10. The first box starts at z = 4.5
    // and the second covers z = 8 to 9, so the walk through the first door also crosses the
    // second.
    for (float z : {5.0f, 8.5f}) {
        auto& door = AddTriggerBox("door", {0, 1, z}, {6, 2, 1}).AddComponent<DoorScript>();
        door.Init(true);
    }
    eng::SceneObject& object = Spawn("walker");
    object.GetTransform().SetPosition({0, 0, 0});
    AddBody(object);
    auto& agent = object.AddComponent<eng::NavAgent>();
    agent.speed = 4;
    // Adding the script switches the agent off, and MoveTo is what sets the NPC walking.
    auto& npc = object.AddComponent<NpcMovableScript>();
    EXPECT_FALSE(agent.Enabled());
    std::vector<float> entered;
    RecordTimes(npc.onEnterDoor, entered);
    npc.MoveTo({0, 0, 8});
    EXPECT_TRUE(npc.InMove());
    // At speed 4 the first door is reached after a little over a second, so at 2 s the NPC is
    // already in its walk through it.
    StepUntil(2);
    EXPECT_TRUE(npc.InDoor());
    EXPECT_FALSE(agent.Enabled()) << "off the mesh through the door";
    StepUntil(5);
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_NEAR(PositionOf(npc).x, 0, 0.05f);
    // The target at z = 8 plus 2 along the line from the NPC gives z = 10.
    EXPECT_NEAR(PositionOf(npc).z, 10, 0.05f) << "two past the target along the line from the NPC";
    EXPECT_NEAR(eng::Angle(npc.GetTransform().Forward(), {0, 0, 1}), 0, 2) << "facing where it went";
    npc.Stop();
    EXPECT_FALSE(npc.InMove());
}

TEST_F(NpcsTest, ACageOpensByHidingItsDoorObstacle) {
    eng::SceneObject& cage = *ParseTemplate(R"({"name": "cage", "components": [
        {"type": "Animator", "controller": {"parameters": [{"name": "Open", "type": "trigger"}], "defaultState": "Shut",
            "states": [{"name": "Shut"}, {"name": "Opened"}],
            "transitions": [{"from": "Shut", "to": "Opened", "conditions": [{"parameter": "Open", "mode": "if"}]}]}},
        {"type": "PrisonScript", "doorObstacle": "door"}],
        "children": [{"name": "door", "active": false, "components": [{"type": "NavObstacle", "size": [2, 2, 0.5]}]}]})")
                                 .Instantiate();
    // The door child is inactive in the template, so finding it active below shows that the script
    // itself switched it on.
    PrisonScript& prison = *cage.GetComponent<PrisonScript>();
    ASSERT_TRUE(prison.doorObstacle);
    EXPECT_TRUE(prison.doorObstacle->ActiveSelf()) << "shown when the cage is made";
    EXPECT_TRUE(prison.doorObstacle->GetComponent<eng::NavObstacle>()->IsShown());
    // The obstacle goes at once, without a frame, so the way is free before the animation has run.
    prison.Open();
    EXPECT_FALSE(prison.doorObstacle->GetComponent<eng::NavObstacle>()->IsShown());
    // Open also fires the animator's trigger, and the change of state needs frames to take effect.
    Step(2);
    EXPECT_TRUE(prison.Anim()->IsInState("Opened"));
}

TEST_F(NpcsTest, ARoleIsTappedOnItsColliderSwitchesWeaponsAndJumpsAway) {
    eng::SceneObject& eye = Spawn("camera");
    eye.SetTag(eng::Camera::kMainCameraTag);
    eye.GetTransform().SetPosition({0, 1, -10});
    auto& camera = eye.AddComponent<eng::Camera>();
    eng::SceneObject& model = *ParseTemplate(R"({"name": "role", "position": [0, 1, 0], "components": [
        {"type": "BoxCollider", "size": [1, 2, 1]}, {"type": "RoleScript", "RoleID": 7, "Weapon": ["sword", "bow"]}],
        "children": [{"name": "sword"}, {"name": "bow"}]})")
                                  .Instantiate();
    RoleScript& role = *model.GetComponent<RoleScript>();
    EXPECT_EQ(role.RoleID, 7);
    int clicks = 0;
    role.OnMouseClickEvent.AddListener([&clicks] { ++clicks; });
    // The camera looks along z straight at the role, and projecting the role's position gives a
    // screen point that is sure to lie on its collider.
    const Vector3 screen = camera.WorldToScreenPoint(model.GetTransform().Position());
    eng::InputSystem& input = eng::InputSystem::Of(GetEngine());
    // Press and release each get a frame of their own, so that both are seen and together make one
    // click.
    input.Press(1, {screen.x, screen.y});
    Step();
    input.Release(1);
    Step();
    EXPECT_EQ(clicks, 1);

    // Weapons are counted from 0, and choosing one hides the other.
    role.UseWeapon(1);
    EXPECT_FALSE(role.Weapon[0]->ActiveSelf());
    EXPECT_TRUE(role.Weapon[1]->ActiveSelf());

    role.AnimJump();
    // The two waits of 0.375 s and 0.625 s make up the 1 s of the jump. The role starts at y = 1,
    // is above 15 at the first stop and has come down to (-1.2, -4, 0) at the second.
    StepUntil(Now() + 0.375f);
    EXPECT_GT(PositionOf(role).y, 15) << "near the top of the jump";
    StepUntil(Now() + 0.625f);
    EXPECT_NEAR(eng::Distance(PositionOf(role), {-1.2f, -4, 0}), 0, 1e-4f);
}

}  // namespace
}  // namespace thimbra
