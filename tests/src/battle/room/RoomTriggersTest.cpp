/*
 * Checks the room's triggers and the lines drawn for it: traps, doors, plain trigger plates, the
 * four doors a room names, the aim line and the debug view. The trigger tests put a master inside
 * a box or move him in and out, and record when events arrive. Traps and doors repeat their report
 * at an interval while he stays; a plain plate reports once on entry and once on leaving. These
 * reports come on physics steps, which do not coincide with frames, so the checks allow a step of
 * delay.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Template.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/LineRenderer.h"
#include "src/battle/room/AimLineScript.h"
#include "src/battle/room/CollideScript.h"
#include "src/battle/room/DoorConfigScript.h"
#include "src/battle/room/DoorScript.h"
#include "src/battle/room/DropItemScript.h"
#include "src/battle/room/RoomDebugDrawing.h"
#include "src/battle/room/RoomScript.h"
#include "src/battle/room/TrapScript.h"
#include "tests/src/battle/room/RoomFixture.h"

namespace thimbra {
namespace {

using eng::Vector3;

class RoomTriggersTest : public test::RoomFixture {
protected:
    TrapScript& AddTrap(Vector3 centre) {
        eng::SceneObject& object = AddTriggerBox("trap", centre, {4, 2, 4});
        auto& trap = object.AddComponent<TrapScript>();
        trap.Init(1);
        return trap;
    }
    DoorScript& AddDoor(Vector3 centre, bool enable) {
        auto& door = AddTriggerBox("door", centre, {4, 2, 2}).AddComponent<DoorScript>();
        door.Init(enable);
        return door;
    }
    PawnScript& AddAimingPawn() {
        eng::SceneObject& object = Spawn("shooter");
        return AddPawnScript(object, 5, PawnType::Monster);
    }
};

// A master who comes in long after the start is reported on the first physics step with him inside (the
// last report time starts at 0), then once a second, whatever the step rate. The steps' times add up in
// single precision, so a second may take one step more to be reached.
TEST_F(RoomTriggersTest, ATrapReportsTheMasterOnceAnIntervalWhateverThePhysicsStepRate) {
    for (float step : {0.02f, 0.05f}) {
        ResetEngine();
        GetEngine().GetClock().SetFixedDeltaTime(step);
        TrapScript& trap = AddTrap({0, 0, 0});
        MasterScript& master = AddMaster({0, 0, 10});
        std::vector<float> times;
        RecordTimes(trap.onCollideMaster, times);
        StepUntil(2);
        const float entered = Now();
        master.GetTransform().SetPosition({0, 0, 0});
        StepUntil(5.5f);
        // The master enters at 2 s. With steps of 0.05 s the four reports come no later than about
        // 2.05, 3.1, 4.15 and 5.2 s, and a fifth cannot come before 6 s, so stopping at 5.5 s
        // gives exactly four at both step rates.
        ASSERT_EQ(times.size(), 4u) << "step " << step;
        EXPECT_LE(times[0], entered + step + 1e-4f) << "step " << step;
        for (std::size_t i = 1; i < times.size(); ++i) {
            EXPECT_GE(times[i] - times[i - 1], 1 - 1e-4f) << "step " << step;
            EXPECT_LT(times[i] - times[i - 1], 1 + step + 1e-4f) << "step " << step;
        }
    }
}

TEST_F(RoomTriggersTest, AMonsterInATrapReportsNothing) {
    TrapScript& trap = AddTrap({0, 0, 0});
    AddMonster({0, 0, 0}, 7);
    int reports = 0;
    trap.onCollideMaster.AddListener([&reports] { ++reports; });
    // Two whole intervals pass with the monster inside, enough for a report if the trap took it
    // for the master.
    StepUntil(2);
    EXPECT_EQ(reports, 0);
}

TEST_F(RoomTriggersTest, ResizeCubeReachesFromHalfTheWidthBehindToTheLengthInFront) {
    struct Case {
        float x, z;
        Vector3 size, centre;
    };
    TrapScript& trap = AddTrap({0, 0, 0});
    auto& box = *trap.Owner().GetComponent<eng::BoxCollider>();
    // The box begins half its width behind the origin and is at least as long as it is wide. For 2
    // and 6 it runs from z = -1 to 5, so its centre lies at (6 - 2) / 2 = 2. For 4 and 1 the
    // length is raised to 4 and the centre stays at 0. The cases share one trap, so a call must
    // not build on the size or centre of the one before.
    for (const Case& c : {Case{2, 6, {2, 2, 6}, {0, 1, 2}}, Case{4, 1, {4, 2, 4}, {0, 1, 0}}, Case{3, 3, {3, 2, 3}, {0, 1, 0}}}) {
        trap.ResizeCube(c.x, c.z);
        EXPECT_EQ(box.Size(), c.size) << c.x << ", " << c.z;
        EXPECT_EQ(box.Center(), c.centre) << c.x << ", " << c.z;
    }
    trap.ResizeSphere(1.5f);
    // The sphere's size is set through the object's scale, here 1.5 on each axis, not through the
    // box's own size.
    EXPECT_EQ(trap.GetTransform().LocalScale(), (Vector3{1.5f, 1.5f, 1.5f}));

    eng::SceneObject& round = Spawn("round");
    round.AddComponent<eng::SphereCollider>();
    round.AddComponent<TrapScript>().ResizeCube(2, 6);  // no box: nothing happens
    EXPECT_EQ(round.GetComponent<eng::BoxCollider>(), nullptr);
}

TEST_F(RoomTriggersTest, AMasterInADoorRaisesItsTriggerEveryHalfSecondAndOneExitOnLeaving) {
    DoorScript& door = AddDoor({0, 0, 0}, true);
    EXPECT_EQ(door.Owner().Layer(), Layer::IgnoreRaycast);
    EXPECT_TRUE(door.DoorCollider()->IsTrigger());
    MasterScript& master = AddMaster({0, 0, 0});
    AddMonster({1, 0, 0}, 8);  // not on the Player layer: nothing
    std::vector<float> triggers, exits;
    RecordTimes(door.onTrigger, triggers);
    RecordTimes(door.onTriggerExit, exits);
    StepUntil(1.75f);
    master.GetTransform().SetPosition({0, 0, 10});
    StepUntil(3);
    // The interval counts from time 0, so the master who is inside from the start is first
    // reported after 0.5 s. Even if each interval runs one step long, the reports come by 0.52,
    // 1.04 and 1.56 s, before he leaves at 1.75 s; a fourth could not come before 2 s.
    ASSERT_EQ(triggers.size(), 3u);
    EXPECT_NEAR(triggers[0], 0.5f, 0.021f);
    for (std::size_t i = 1; i < triggers.size(); ++i) {
        EXPECT_GE(triggers[i] - triggers[i - 1], 0.5f - 1e-4f) << i;
        EXPECT_LT(triggers[i] - triggers[i - 1], 0.52f + 1e-4f) << i;
    }
    ASSERT_EQ(exits.size(), 1u);
    // The monster is still in the doorway when the master leaves, and it neither holds back the
    // exit nor adds one.
    EXPECT_GE(exits[0], 1.75f);
}

TEST_F(RoomTriggersTest, ADoorInitialisedOffReportsNothingUntilItsColliderIsOnAgain) {
    DoorScript& door = AddDoor({0, 0, 0}, false);
    AddMaster({0, 0, 0});
    std::vector<float> triggers;
    RecordTimes(door.onTrigger, triggers);
    StepUntil(2);
    EXPECT_TRUE(triggers.empty());
    door.Init(true);
    // The last report time is still 0, so the half second is long over and the door reports at
    // once when its collider comes on. The next report is not due before 2.5 s, which leaves one
    // by 2.25 s.
    StepUntil(2.25f);
    ASSERT_EQ(triggers.size(), 1u);
    EXPECT_LT(triggers[0], 2.05f) << "the first step with the master inside";
}

TEST_F(RoomTriggersTest, APlainTriggerReportsTheMasterComingInAndLeaving) {
    auto& trigger = AddTriggerBox("plate", {0, 0, 0}, {2, 2, 2}).AddComponent<CollideScript>();
    MasterScript& master = AddMaster({0, 0, 5});
    std::vector<float> ins, outs;
    RecordTimes(trigger.onCollideMaster, ins);
    RecordTimes(trigger.onCollideMasterExit, outs);
    Step(4);
    master.GetTransform().SetPosition({0, 0, 0});
    Step(8);
    master.GetTransform().SetPosition({0, 0, 5});
    Step(4);
    // The master stays inside for eight frames, half a second, and is still reported only once.
    EXPECT_EQ(ins.size(), 1u);
    EXPECT_EQ(outs.size(), 1u);
}

TEST_F(RoomTriggersTest, ARoomNamesItsFourDoorsAndNothingElse) {
    std::string error;
    auto room = eng::Template::Parse(R"({"name": "room", "components": [{"type": "RoomScript",
        "DoorUp": "doors/up", "DoorDown": "doors/down", "DoorLeft": "doors/left", "DoorRight": "doors/right"}],
        "children": [{"name": "doors", "children": [
          {"name": "up", "components": [{"type": "BoxCollider"}, {"type": "DoorScript"},
                                        {"type": "DoorConfigScript", "clearEffect": "fx", "animator": ""}],
           "children": [{"name": "fx"}]},
          {"name": "down", "components": [{"type": "DoorScript"}]},
          {"name": "left", "components": [{"type": "DoorScript"}]},
          {"name": "right", "components": [{"type": "DoorScript"}]}]}]})",
                                     "room", error);
    ASSERT_TRUE(room) << error;
    const RoomScript& script = *room->Instantiate()->GetComponent<RoomScript>();
    const char* names[] = {"up", "down", "left", "right"};
    // Directions count from 1 in the order up, down, left, right. The values on either side, 0 and
    // 5, give null instead of a door.
    for (int dir = 1; dir <= 4; ++dir) {
        ASSERT_NE(script.GetDoor(dir), nullptr) << dir;
        EXPECT_EQ(script.GetDoor(dir)->Owner().Name(), names[dir - 1]);
    }
    EXPECT_EQ(script.GetDoor(0), nullptr);
    EXPECT_EQ(script.GetDoor(5), nullptr);
    const auto& config = *script.DoorUp->Owner().GetComponent<DoorConfigScript>();
    // The effect's path starts at the door's own object, so plain "fx" finds the child of "up".
    EXPECT_EQ(config.clearEffect->Name(), "fx");
    EXPECT_FALSE(config.animator) << "the door carries no animator";
    // The template does not mention bossEffect, so the reference stays null.
    EXPECT_FALSE(config.bossEffect);
}

// A corridor between walls at z = ±5 (1 thick): the line runs up and down it, one segment per bounce.
TEST_F(RoomTriggersTest, TheAimLineHasBouncePlusOneSegmentsAndAtMostFour) {
    AddWall({0, 1, 5}, {20, 2, 1});
    AddWall({0, 1, -5}, {20, 2, 1});
    PawnScript& pawn = AddAimingPawn();
    auto& line = pawn.Owner().AddComponent<eng::LineRenderer>();
    auto& aim = pawn.Owner().AddComponent<AimLineScript>();
    struct Case {
        int bounce, angle;
        std::vector<Vector3> points;
    };
    const Vector3 start{0, 1, 0}, up{0, 1, 4.5f}, down{0, 1, -4.5f};
    // A line with b bounces has b + 2 points, up to 5. In the corridor the ends alternate between
    // the wall faces at z = 4.5 and -4.5, and 10 bounces are cut to four segments. At 90 degrees
    // the line runs along the corridor and hits nothing, so each segment is 40 long and goes
    // straight on, up to x = 160.
    for (const Case& c : {Case{0, 0, {start, up}}, Case{1, 0, {start, up, down}}, Case{10, 0, {start, up, down, up, down}},
                          Case{3, 90, {start, {40, 1, 0}, {80, 1, 0}, {120, 1, 0}, {160, 1, 0}}}}) {
        aim.Init(&pawn, 2, c.bounce, c.angle, 0);
        Step();
        ASSERT_EQ(line.PositionCount(), c.points.size()) << "bounce " << c.bounce;
        for (std::size_t i = 0; i < c.points.size(); ++i) {
            EXPECT_NEAR(eng::Distance(line.GetPosition(i), c.points[i]), 0, 1e-3f) << "bounce " << c.bounce << ", point " << i;
        }
    }
}

TEST_F(RoomTriggersTest, RestartHidesTheAimLineForItsDelay) {
    PawnScript& pawn = AddAimingPawn();
    auto& line = pawn.Owner().AddComponent<eng::LineRenderer>();
    auto& aim = pawn.Owner().AddComponent<AimLineScript>();
    aim.Init(&pawn, 0, 0, 0, 0.25f);
    StepUntil(0.1875f);
    EXPECT_EQ(line.PositionCount(), 0u);
    // A delay ends on the frame that reaches it: the line is hidden at 3 / 16 s and back at 4 / 16
    // s.
    StepUntil(0.25f);
    EXPECT_EQ(line.PositionCount(), 2u);
    aim.Restart(0.5f);
    // Restart clears the points at once, without waiting for a step. The new delay counts from
    // now, 0.25 s, so the line returns at 0.75 s.
    EXPECT_EQ(line.PositionCount(), 0u);
    StepUntil(0.6875f);
    EXPECT_EQ(line.PositionCount(), 0u);
    StepUntil(0.75f);
    EXPECT_EQ(line.PositionCount(), 2u);
}

// Each kind has its own colour, so a picture tells a trap from a door from a drop.
TEST_F(RoomTriggersTest, TheDebugViewDrawsTrapsDoorsDropsAndAimLines) {
    AddTrap({0, 0, 0});
    AddDoor({0, 0, 10}, true);
    AddDoor({0, 0, -10}, false);  // switched off: not drawn
    Spawn("coin").AddComponent<DropItemScript>().GetTransform().SetPosition({3, 0, 3});
    PawnScript& pawn = AddAimingPawn();
    pawn.Owner().AddComponent<eng::LineRenderer>();
    pawn.Owner().AddComponent<AimLineScript>().Init(&pawn, 0, 0, 0, 0);
    // The aim line gets its points during a step, so one has to pass before the drawing can
    // contain its path.
    Step();
    eng::DebugDrawing drawing;
    DrawRoomObjects(GetEngine(), drawing);
    // Four edges for the trap and four for the open door; drawing the closed door as well would
    // make twelve.
    EXPECT_EQ(drawing.segments.size(), 8u) << "the trap's and the open door's outlines";
    ASSERT_EQ(drawing.marks.size(), 2u) << "the trap's cross and the coin";
    EXPECT_NE(drawing.marks[0].color, drawing.marks[1].color);
    // The first and the last segment belong to different objects, the trap and the door, so they
    // can be compared for colour.
    EXPECT_NE(drawing.segments.front().color, drawing.segments.back().color);
    ASSERT_EQ(drawing.paths.size(), 1u);
    EXPECT_EQ(drawing.paths[0].points.size(), 2u);
}

}  // namespace
}  // namespace thimbra
