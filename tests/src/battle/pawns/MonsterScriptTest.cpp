/*
 * Checks what MonsterScript does around its moves: distance events, the guarded step, how moves
 * end or are replaced, which of them allow a repulsion, entrances, melee contact and aim. Most
 * tests attach a MonsterRecord before starting anything and then compare its events with the
 * position at chosen times. A frame is 1/16 s and StepUntil takes absolute time, so a second phase
 * in a test counts on from where the first one stopped. Moves and entrances are separate:
 * CurrentMove holds the one and Entrance the other, and each is null again once it is over.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/physics/PhysicsHit.h"
#include "engine/physics/SphereCollider.h"
#include "src/battle/pawns/MonsterBornThrow.h"
#include "src/battle/pawns/MonsterMeleeColliderScript.h"
#include "tests/src/battle/pawns/PawnRoom.h"

namespace thimbra {
namespace {

using eng::Vector3;

class MonsterScriptTest : public test::PawnRoom {};

TEST_F(MonsterScriptTest, MoveEventsComeEveryHalfUnitStrictlyPastTheLast) {
    MonsterScript& monster = AddMonster({0, 0, 0}, 10);
    test::MonsterRecord record;
    Record(monster, record);
    monster.MonsterCapsuleMove({0.5f, 0, 0}, 0);
    EXPECT_TRUE(record.moves.empty()) << "off until StartMoveEvent";
    monster.StartMoveEvent();
    monster.MonsterCapsuleMove({0.5f, 0, 0}, 0);
    EXPECT_TRUE(record.moves.empty()) << "exactly 0.5 is not past 0.5";
    // Starting again also sets the distance back to 0. Otherwise the 0.5 from before would make
    // this 1.8 and bring a third event. One long step raises an event for each mark it passes,
    // with the mark as its value and not the distance covered.
    monster.StartMoveEvent();
    monster.MonsterCapsuleMove({1.3f, 0, 0}, 0);
    EXPECT_EQ(record.moves, (std::vector<float>{0.5f, 1.0f}));
    monster.MonsterCapsuleMove({0, 0, 0.1f}, 0);
    EXPECT_EQ(record.moves.size(), 2u);
    // The path counts, whatever its direction: 1.3 along x, then 0.1 and 0.2 along z make 1.6,
    // which is past 1.5.
    monster.MonsterCapsuleMove({0, 0, 0.2f}, 0);
    EXPECT_EQ(record.moves, (std::vector<float>{0.5f, 1.0f, 1.5f}));
}

TEST_F(MonsterScriptTest, GuardedMoveStopsShortOfWallsAndReportsWhatBlocked) {
    AddWall({0, 1, 1.6f}, {4, 2, 0.2f});  // its face at z = 1.5
    MonsterScript& monster = AddMonster({0, 0, 0}, 10);
    eng::PhysicsHit hit;
    // Leaves 1.2 between the monster's centre and the wall's face, which is enough. The second
    // step would leave 0.9 and is refused as a whole, so z stays at 0.3. The hit is filled only
    // when something blocks.
    EXPECT_TRUE(monster.MonsterCapsuleMove({0, 0, 0.3f}, kWalls, hit));
    EXPECT_FALSE(hit.collider);
    EXPECT_FALSE(monster.MonsterCapsuleMove({0, 0, 0.3f}, kWalls, hit)) << "within radius + PawnMinDistance";
    EXPECT_NEAR(PositionOf(monster).z, 0.3f, 1e-5f);
    ASSERT_TRUE(hit.collider);
    EXPECT_EQ(hit.Object()->Name(), "wall");
    EXPECT_TRUE(monster.MonsterCapsuleMove({0, 0, 3}, 0)) << "a mask of 0 checks nothing";
}

TEST_F(MonsterScriptTest, AMoveEndsOnceWhenItsTimeRunsOutAndStopEndsItSilently) {
    MonsterScript& monster = AddMonster({0, 0, 0}, 10);
    test::MonsterRecord record;
    Record(monster, record);
    monster.MoveToDir(2, {1, 0, 0}, 1, kWalls, false);
    StepUntil(3);
    ASSERT_EQ(record.moveEnds, (std::vector<bool>{true}));
    EXPECT_NEAR(record.moveEndTimes[0], 2, kDt + 1e-4f);
    EXPECT_NEAR(PositionOf(monster).x, 2, kDt + 1e-4f);
    EXPECT_EQ(monster.CurrentMove(), nullptr);

    monster.MoveToDir(2, {1, 0, 0}, 1, kWalls, false);
    // Stops the second move a quarter of a second in. It began at 3 s and would have ended at 5 s,
    // so waiting until 6 s shows that no late event follows.
    Step(4);
    monster.Stop();
    StepUntil(6);
    EXPECT_EQ(record.moveEnds.size(), 1u);
}

// Events are raised after the step, so a listener may replace or end the move that raised them.
TEST_F(MonsterScriptTest, ListenersMayReplaceOrStopTheMoveThatRaisedTheirEvent) {
    AddWall({0, 1, 1.2f}, {4, 2, 0.2f});
    MonsterScript& monster = AddMonster({0, 0, 0}, 10);
    int blocked = 0;
    // Runs inside the event raised by the move it replaces. Ends by time are passed over, so the
    // counter holds blocked frames only.
    monster.onMoveEnd.AddListener([&](bool ended) {
        if (ended) return;
        ++blocked;
        monster.MoveToDir(5, {0, 0, -1}, 4, kWalls, false);  // away from the wall
    });
    monster.onMove.AddListener([&](float distance) {
        if (distance >= 1) monster.Stop();
    });
    monster.StartMoveEvent();
    // Steps are 0.25 long. The first would leave 0.85 to the face at z = 1.1, so it is blocked and
    // the listener turns the monster round. Going back, four steps make exactly 1, which is not
    // yet past the mark; the fifth raises the event for 1 and stops the move at z = -1.25, inside
    // the tolerance below.
    monster.MoveToDir(5, {0, 0, 1}, 4, kWalls, false);
    StepUntil(2);
    EXPECT_EQ(blocked, 1);
    EXPECT_EQ(monster.CurrentMove(), nullptr) << "stopped by the onMove listener";
    EXPECT_NEAR(PositionOf(monster).z, -1, 0.3f);
}

TEST_F(MonsterScriptTest, OnlySomeMovesCanBeThrownBack) {
    eng::SceneObject& target = Spawn("target");
    target.GetTransform().SetPosition({5, 0, 5});
    AddFloor();
    BuildNavMesh();
    // The move field is just the label printed on failure; start puts the monster into the state
    // to be tested.
    struct Case {
        const char* move;
        std::function<void(MonsterScript&)> start;
        bool repulsable;
    };
    const std::vector<Case> cases = {
        {"none", [](MonsterScript&) {}, true},
        {"direction", [](MonsterScript& m) { m.MoveToDir(5, {1, 0, 0}, 1, kWalls, true); }, true},
        {"target", [&target](MonsterScript& m) { m.MoveToTarget(5, &target, 1, kWalls); }, true},
        {"navigation", [](MonsterScript& m) { m.MoveNav(5, 1, {3, 0, 3}, 0.5f); }, true},
        {"sine", [](MonsterScript& m) { m.MoveSineToDir(5, {1, 0, 0}, 1, 2, 1, kWalls); }, false},
        {"split", [](MonsterScript& m) { m.SplitMove(5, {1, 0, 0}, 1, 0, kWalls); }, false},
        {"vertical", [](MonsterScript& m) { m.MoveVertical(5, 2); }, false},
        {"jump", [](MonsterScript& m) { m.JumpToDir(5, {1, 0, 0}, 1); }, false},
    };
    int id = 10;
    for (const Case& c : cases) {
        // Ids 10 to 17 give z from -4 to 3, one lane for each case. No frame is stepped here: what
        // is tested is the decision at the call, and Repulsion has to agree with the returned
        // value.
        MonsterScript& monster = AddMonster({-5, 0, float(id - 14)}, id, kWalls, true);
        ++id;
        c.start(monster);
        EXPECT_EQ(monster.BeRepulsed({0, 0, 1}, 1), c.repulsable) << c.move;
        EXPECT_EQ(monster.Repulsion() != nullptr, c.repulsable) << c.move;
    }
}

TEST_F(MonsterScriptTest, AThrownEntranceTakesItsFlightTimeAndLandsOnItsEnd) {
    MonsterScript& monster = AddMonster({9, 9, 9}, 10);
    test::MonsterRecord record;
    Record(monster, record);
    // The monster is put at the start point at once, before any frame. The level distance of 15
    // takes 1 s, but the start is 3 above the end, so at 1 s the monster still has to fall and
    // lands a little later. The landing sets it exactly on the end point.
    monster.Born(MonsterScript::kBornThrow, {0, 3, 0}, {15, 0, 0}, 0);
    const auto* thrown = dynamic_cast<const MonsterBornThrow*>(monster.Entrance());
    ASSERT_NE(thrown, nullptr);
    EXPECT_FLOAT_EQ(thrown->FlightTime(), 1);
    EXPECT_EQ(PositionOf(monster), Vector3(0, 3, 0));
    float highest = 0;
    // The time limit keeps the test from looping forever if the entrance does not end.
    while (record.bornOvers == 0 && Now() < 3) {
        Step();
        highest = std::max(highest, PositionOf(monster).y);
    }
    EXPECT_EQ(record.bornOvers, 1);
    EXPECT_EQ(PositionOf(monster), Vector3(15, 0, 0));
    EXPECT_GT(highest, 3) << "on an arc";
    EXPECT_GT(Now(), 1) << "the arc falls below 0 after its flight time, since it started above the end";
    EXPECT_EQ(monster.Entrance(), nullptr);
}

TEST_F(MonsterScriptTest, AThrownEntranceStraightDownLandsOnItsFirstStep) {
    MonsterScript& monster = AddMonster({0, 0, 0}, 10);
    test::MonsterRecord record;
    Record(monster, record);
    // With no level distance the flight takes no time, so the height of 4 does not delay the
    // landing.
    monster.Born(MonsterScript::kBornThrow, {2, 4, 2}, {2, 0, 2}, 0);
    Step();
    EXPECT_EQ(record.bornOvers, 1);
    EXPECT_EQ(PositionOf(monster), Vector3(2, 0, 2));
    monster.Born(7, {0, 0, 0}, {5, 0, 0}, 1);
    EXPECT_EQ(monster.Entrance(), nullptr) << "an unknown kind does nothing";
}

TEST_F(MonsterScriptTest, AWalkingEntranceEndsOnTimeOrAtAWall) {
    AddWall({0, 1, 3}, {4, 2, 0.2f});
    MonsterScript& walker = AddMonster({0, 0, 0}, 10);
    MonsterScript& blocked = AddMonster({0, 0, 0}, 11);
    test::MonsterRecord walked, stopped;
    Record(walker, walked);
    Record(blocked, stopped);
    walker.Born(MonsterScript::kBornWalk, {-5, 0, -4}, {-1, 0, -4}, 1);
    // The walk covers 4 units in 1 s, or 0.25 a frame. Seven frames reach z = 1.75; the eighth, at
    // 0.5 s, would leave only 0.9 to the face at z = 2.9, so the entrance ends there. Being
    // blocked counts as over and raises the same event as arriving.
    blocked.Born(MonsterScript::kBornWalk, {1, 0, 0}, {1, 0, 4}, 1);
    StepUntil(0.5f);
    EXPECT_EQ(stopped.bornOvers, 1) << "the wall at z = 3 stops it short";
    EXPECT_LT(PositionOf(blocked).z, 2);
    StepUntil(1.25f);
    EXPECT_EQ(walked.bornOvers, 1);
    EXPECT_NEAR(PositionOf(walker).x, -1, 0.01f);
}

// The melee trigger reports the master at most once a second however long it stays, and never the pet.
TEST_F(MonsterScriptTest, MeleeContactReportsTheMasterAtMostOnceASecond) {
    MonsterScript& monster = AddMonster({0, 0, 0}, 10);
    eng::SceneObject& melee = Spawn("melee", &monster.GetTransform());
    melee.GetTransform().SetLocalPosition({0, 1, 1});
    melee.AddComponent<eng::SphereCollider>().SetRadius(1.5f);
    // Must be set before Init, which moves the collider's object to the IgnoreRaycast layer and
    // adds the contact script to it.
    monster.meleeCollider = melee.GetComponent<eng::Collider>();
    monster.Init(true, kWalls);
    EXPECT_EQ(melee.Layer(), Layer::IgnoreRaycast);
    ASSERT_NE(melee.GetComponent<MonsterMeleeColliderScript>(), nullptr);
    test::MonsterRecord record;
    Record(monster, record);
    AddPet({0, 0, 1.5f});
    StepUntil(2.5f);
    EXPECT_TRUE(record.masterContacts.empty()) << "the pet is ignored";

    AddMaster({0, 0, 1.5f});
    // The master arrives at 2.5 s and stays inside for 3.5 s. At one report a second that gives
    // four at most, and three are asked for to leave some slack.
    StepUntil(6);
    ASSERT_GE(record.masterContacts.size(), 3u);
    EXPECT_LE(record.masterContacts.size(), 4u);
    for (std::size_t i = 1; i < record.masterContacts.size(); ++i) {
        EXPECT_GE(record.masterContacts[i] - record.masterContacts[i - 1], 1 - 1e-4f);
    }
    monster.EnableCollide(false);
    const std::size_t before = record.masterContacts.size();
    // Two more seconds with the master still inside would bring further reports if the trigger
    // were still on.
    StepUntil(8);
    EXPECT_EQ(record.masterContacts.size(), before) << "switched off with the body";
}

TEST_F(MonsterScriptTest, MeleeListNamesThePlayersSideAheadOncePerCollider) {
    MonsterScript& monster = AddMonster({0, 0, 0}, 10);
    AddMaster({0, 0, 1.5f}, 1);
    AddPet({3, 0, 0}, 2);  // beside, out of the sweep
    MeleeHitInfoList hits = monster.MeleeAttack(1);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0]->PawnID, 1);
    // Turning swaps the roles: the pet is now ahead and the master beside. The pet's centre is 3
    // away, yet a reach of 2.5 finds it, because the bodies have a width of their own.
    monster.GetTransform().LookAt({3, 0, 0});
    hits = monster.MeleeAttack(2.5f);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0]->PawnID, 2);
}

TEST_F(MonsterScriptTest, AStraightMoveTowardsAPointBehindAWallIsRefused) {
    AddWall({0, 1, 3}, {4, 2, 0.2f});
    MonsterScript& monster = AddMonster({0, 0, 0}, 10);
    monster.MoveToDir(5, {1, 0, 0}, 1, kWalls, false);
    IMonsterMove* running = monster.CurrentMove();
    // The way is checked before anything changes, so a refusal leaves the running move in place.
    EXPECT_FALSE(monster.TryMoveStraightToPosition(3, {0, 0, 6}, 2, kWalls));
    EXPECT_EQ(monster.CurrentMove(), running);
    AddMaster({-3, 0, 0});
    // The mask includes the player layer on purpose: the master stands halfway to the goal and
    // would block the way if it were counted.
    EXPECT_TRUE(monster.TryMoveStraightToPosition(3, {-6, 0, 0}, 2, kWalls | (1 << Layer::Player)))
        << "the master in the way does not count";
    EXPECT_NE(monster.CurrentMove(), running);
}

TEST_F(MonsterScriptTest, AimTurnsThirtyPercentOfTheWayEachFrameWhileNoMoveRuns) {
    MonsterScript& monster = AddMonster({0, 0, 0}, 10);
    eng::SceneObject& target = Spawn("target");
    target.GetTransform().SetPosition({5, 0, 0});
    monster.StartAim(&target);
    // 30 percent of the 90 degrees to the target is 27. A second frame of aiming would add 30
    // percent of the remaining 63 and reach about 46, so the unchanged angle below shows that the
    // aim rests.
    Step();
    EXPECT_NEAR(eng::Angle(monster.GetTransform().Forward(), {0, 0, 1}), 27, 0.1f);
    // A vertical move to the height the monster already has: it stays where it is, but a move is
    // running for 1 s, longer than the three frames stepped.
    monster.MoveVertical(1, 0);
    Step(3);
    EXPECT_NEAR(eng::Angle(monster.GetTransform().Forward(), {0, 0, 1}), 27, 0.1f) << "no aim while moving";
}

}  // namespace
}  // namespace thimbra
