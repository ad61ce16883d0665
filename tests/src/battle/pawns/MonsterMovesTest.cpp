/*
 * Starts each kind of monster move through MonsterScript, steps the frames and checks the path and
 * the events it raises. In the recorded moveEnds, true means that the time ran out or the height
 * was reached, and false means a blocked frame or a way that could not be found. Where the path
 * alone does not tell enough, CurrentMove is cast to the concrete move to read its direction,
 * speed or curve; that works only while the move is running, since an ended move leaves
 * CurrentMove null.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "src/battle/pawns/MonsterJumpToDir.h"
#include "src/battle/pawns/MonsterMoveRepulsed.h"
#include "src/battle/pawns/MonsterMoveSineToDir.h"
#include "src/battle/pawns/MonsterMoveToDir.h"
#include "src/battle/pawns/MonsterMoveVertical.h"
#include "tests/src/battle/pawns/PawnRoom.h"

namespace thimbra {
namespace {

using eng::Vector3;

class MonsterMovesTest : public test::PawnRoom {};

// Counts one kind of end event: false for blocked frames, true for moves that finished.
int CountOf(const std::vector<bool>& ends, bool value) { return int(std::count(ends.begin(), ends.end(), value)); }

TEST_F(MonsterMovesTest, ABouncingDirectionMoveTurnsBackAtAWall) {
    AddWall({0, 1, 3}, {6, 2, 0.2f});
    MonsterScript& bouncer = AddMonster({-1.5f, 0, 0}, 10);
    test::MonsterRecord record;
    Record(bouncer, record);
    bouncer.MoveToDir(4, {0, 0, 1}, 2, kWalls, true);
    float furthest = 0;
    // 48 frames are 3 s of the 4 s move, so the move still exists when its direction is read. At
    // speed 2 that is 6 units of path, enough to reach the wall with its face at z = 2.9 and come
    // well back.
    for (int frame = 0; frame < 48; ++frame) {
        Step();
        furthest = std::max(furthest, PositionOf(bouncer).z);
    }
    EXPECT_LT(furthest, 2.9f - 0.5f) << "never into the wall";
    EXPECT_LT(PositionOf(bouncer).z, furthest - 2) << "then away from it";
    const auto* move = dynamic_cast<const MonsterMoveToDir*>(bouncer.CurrentMove());
    ASSERT_NE(move, nullptr);
    EXPECT_NEAR(move->Direction().z, -1, 1e-5f);
    EXPECT_EQ(CountOf(record.moveEnds, false), 0) << "a bounce is no blocked frame";
}

TEST_F(MonsterMovesTest, ADirectionMoveWithoutBounceReportsEveryBlockedFrameUntilItsTimeRunsOut) {
    AddWall({0, 1, 2}, {6, 2, 0.2f});
    MonsterScript& monster = AddMonster({0, 0, 0}, 10);
    test::MonsterRecord record;
    Record(monster, record);
    // The move lasts 32 frames of 0.125 each. Even reaching z = 1.4 would take about 11 of them,
    // which leaves some 20 blocked frames, above the 16 asked for. Being blocked does not end the
    // move; the single true comes last.
    monster.MoveToDir(2, {0, 0, 1}, 2, kWalls, false);
    StepUntil(2.5f);
    EXPECT_GT(CountOf(record.moveEnds, false), 16);
    EXPECT_EQ(CountOf(record.moveEnds, true), 1);
    EXPECT_TRUE(record.moveEnds.back());
    EXPECT_LT(PositionOf(monster).z, 1.9f - 0.5f);
}

TEST_F(MonsterMovesTest, ATargetMoveSlidesAlongAWallAndReportsACorner) {
    // A wall across the way to the target, and a pocket of two walls for the corner.
    AddWall({0, 1, 2}, {4, 2, 0.2f});
    eng::SceneObject& target = Spawn("target");
    target.GetTransform().SetPosition({3.5f, 0, 6});
    MonsterScript& slider = AddMonster({0, 0, 0}, 10);
    test::MonsterRecord slid;
    Record(slider, slid);
    slider.MoveToTarget(3, &target, 2, kWalls);
    StepUntil(3.5f);
    EXPECT_GT(PositionOf(slider).x, 2) << "along the wall to its end";
    EXPECT_GT(PositionOf(slider).z, 2.5f) << "and round it towards the target";

    AddWall({-8, 1, 2}, {2, 2, 0.2f});
    // With the wall before it, this closes the way on two sides: faces at z = 1.9 and x = -7.2.
    // The target lies beyond both, so neither the direct step nor a slide along one wall gets
    // anywhere.
    AddWall({-7.1f, 1, 1}, {0.2f, 2, 2.2f});
    eng::SceneObject& corner = Spawn("corner");
    corner.GetTransform().SetPosition({-4, 0, 6});
    MonsterScript& stuck = AddMonster({-7.6f, 0, 0.8f}, 11);
    test::MonsterRecord cornered;
    Record(stuck, cornered);
    stuck.MoveToTarget(1, &corner, 2, kWalls);
    // Times are absolute. The clock stood at 3.5 when this move of 1 s began, so it is over by
    // now.
    StepUntil(5);
    EXPECT_GT(CountOf(cornered.moveEnds, false), 4) << "both the way and the slide are blocked";
}

TEST_F(MonsterMovesTest, ANavigationMoveResumesFromWhereAPushLeftTheMonster) {
    AddFloor();
    AddBlock({0, 1, 0}, {1, 2, 8}, Layer::Scene);  // a pillar between start and goal
    // Has to come after the floor and the pillar, so that the mesh leaves the pillar out and the
    // path leads round it.
    BuildNavMesh();
    MonsterScript& monster = AddMonster({-4, 0, 0}, 10, kWalls, true);
    test::MonsterRecord record;
    Record(monster, record);
    monster.MoveNav(20, 3, {4, 0, 0}, 0.2f);
    Step(12);
    const Vector3 before = PositionOf(monster);
    EXPECT_GT(eng::Distance(before, {-4, 0, 0}), 1) << "on its way";
    // Two frames at speed 3 cover at most 0.375, so x can only be near before.x - 1 if the agent
    // went on from the pushed position. If it kept its own, the monster would jump back by about
    // 1.
    ASSERT_TRUE(monster.MonsterMovePushed({-1, 0, 0}));
    Step(2);
    EXPECT_NEAR(PositionOf(monster).x, before.x - 1, 0.2f) << "the agent takes the pushed position, not its own";
    StepUntil(12);
    EXPECT_LT(eng::Distance(PositionOf(monster), {4, 0, 0}), 0.6f);
    // The monster reached its goal long before the 20 s were up, and arriving raises no event.
    EXPECT_TRUE(record.moveEnds.empty());
}

TEST_F(MonsterMovesTest, ANavigationMoveOffTheMeshEndsWithItsEndEvent) {
    AddFloor(10);
    BuildNavMesh();
    MonsterScript& monster = AddMonster({0, 0, 0}, 10, kWalls, true);
    test::MonsterRecord record;
    Record(monster, record);
    monster.MoveNav(10, 3, {40, 0, 40}, 0.2f);
    Step(2);
    EXPECT_EQ(record.moveEnds, (std::vector<bool>{false}));
    EXPECT_EQ(monster.CurrentMove(), nullptr);
    EXPECT_FALSE(monster.NavAgent()->Enabled()) << "its stop step ran";
    // Past the 10 s the move was given: a move that has failed must not report a second end when
    // its time would have run out.
    StepUntil(11);
    EXPECT_EQ(record.moveEnds.size(), 1u);
}

TEST_F(MonsterMovesTest, AVerticalMoveFloorsItsTimeAndArrivesOnce) {
    MonsterScript& monster = AddMonster({0, 0, 0}, 10);
    test::MonsterRecord record;
    Record(monster, record);
    // The short time is replaced by 1 s, so the speed is 2 / 1 = 2. The call below replaces this
    // move before it has stepped, and the replaced move leaves no event in the record.
    monster.MoveVertical(0.005f, 2);
    const auto* move = dynamic_cast<const MonsterMoveVertical*>(monster.CurrentMove());
    ASSERT_NE(move, nullptr);
    EXPECT_FLOAT_EQ(move->VerticalSpeed(), 2) << "a time under 0.01 s counts as 1 s";
    // Half a second of speed 2 per second reaches the height of 2 at 1 s, long before the 3 s are up.
    monster.MoveVertical(3, 2);
    IMonsterMove* rising = monster.CurrentMove();
    ASSERT_FLOAT_EQ(dynamic_cast<const MonsterMoveVertical*>(rising)->VerticalSpeed(), 2.0f / 3);
    // The 0.5 still to go takes 0.5 / (2 / 3) = 0.75 s, so the arrival is on record at 1 s. A
    // speed worked out afresh from the new height would be far slower and miss that check.
    monster.GetTransform().SetPosition({0, 1.5f, 0});  // moved by something else: the speed stays
    StepUntil(1);
    EXPECT_EQ(record.moveEnds, (std::vector<bool>{true}));
    EXPECT_FLOAT_EQ(PositionOf(monster).y, 2);
    StepUntil(2.5f);
    EXPECT_EQ(record.moveEnds, (std::vector<bool>{true})) << "arrived once, then held";
    EXPECT_FLOAT_EQ(PositionOf(monster).y, 2);
    StepUntil(3.5f);
    EXPECT_EQ(record.moveEnds, (std::vector<bool>{true, true})) << "and the time ran out";
}

TEST_F(MonsterMovesTest, AJumpComesBackToItsStartHeightAfterItsTime) {
    MonsterScript& jumper = AddMonster({0, 1, 0}, 10);
    jumper.JumpToDir(2, {1, 0, 0}, 3);
    const auto* jump = dynamic_cast<const MonsterJumpToDir*>(jumper.CurrentMove());
    ASSERT_NE(jump, nullptr);
    EXPECT_NEAR(jump->PointAt(2).y, 1, 1e-4f);
    EXPECT_NEAR(jump->PointAt(2).x, 6, 1e-4f);
    float highest = 0;
    // Ends one frame before the landing, with a small margin for float error in the clock. The
    // curve peaks halfway, at 1 s, where it has risen 9.8 * 2 * 2 / 8 = 4.9. The landing frame is
    // checked apart because it sets y to 0, although the curve itself returns to the start height
    // of 1.
    while (Now() < 2 - kDt - 1e-4f) {
        Step();
        highest = std::max(highest, PositionOf(jumper).y);
        EXPECT_GT(PositionOf(jumper).y, 1) << "above its start until it lands, at " << Now();
    }
    EXPECT_NEAR(highest, 1 + 9.8f / 2, 0.05f);
    Step();
    EXPECT_FLOAT_EQ(PositionOf(jumper).y, 0) << "once its time is up the move stops on the floor";

    MonsterScript& stopped = AddMonster({5, 0, 0}, 11);
    stopped.JumpToDir(1, {1, 0, 0}, 3);
    // 0.25 s into a jump of 1 s the height is 4.9 * 0.25 - 4.9 * 0.0625, about 0.92. Stop must not
    // leave the monster hanging there.
    Step(4);
    EXPECT_GT(PositionOf(stopped).y, 0.5f);
    stopped.Stop();
    EXPECT_FLOAT_EQ(PositionOf(stopped).y, 0) << "on the floor at once";
}

TEST_F(MonsterMovesTest, ASineMoveTakesWavelengthAndAmplitudeOfOneWhenNotAboveZero) {
    MonsterScript& monster = AddMonster({0, 0, 0}, 10);
    // Both 0 and -2 become 1; the negative value is replaced, not made positive. The sign of x is
    // left open below, so either side will do for the first crest.
    monster.MoveSineToDir(2, {0, 0, 1}, 1, 0, -2, kWalls);
    const auto* sine = dynamic_cast<const MonsterMoveSineToDir*>(monster.CurrentMove());
    ASSERT_NE(sine, nullptr);
    EXPECT_FLOAT_EQ(sine->Wavelength(), 1);
    EXPECT_FLOAT_EQ(sine->Amplitude(), 1);
    Step(4);  // a quarter of a wavelength along: the crest, one to the side
    EXPECT_NEAR(PositionOf(monster).z, 0.25f, 1e-4f);
    EXPECT_NEAR(std::fabs(PositionOf(monster).x), 1, 1e-4f);
}

TEST_F(MonsterMovesTest, ARepulsionStepsOneHalfAndAQuarterEachOnlyIfTheWayIsFree) {
    MonsterScript& monster = AddMonster({0, 0, 0}, 10);
    ASSERT_TRUE(monster.BeRepulsed({1, 0, 0}, 1));
    std::vector<float> xs;
    for (int i = 0; i < 4; ++i) {
        Step();
        xs.push_back(PositionOf(monster).x);
    }
    EXPECT_EQ(xs, (std::vector<float>{1, 1.5f, 1.75f, 1.75f}));
    EXPECT_EQ(monster.Repulsion(), nullptr);

    AddWall({-2, 1, 5}, {0.2f, 2, 2});  // face at x = -1.9
    MonsterScript& nearWall = AddMonster({0, 0, 5}, 11);
    // The first step would leave 0.9 to the face, too close, so it is refused whole. The next two
    // still follow at 0.5 and 0.25, leaving 1.4 and then 1.15, and end at 0.75: a blocked step is
    // neither retried nor shortened.
    nearWall.BeRepulsed({-1, 0, 0}, 1);
    Step(3);
    EXPECT_FLOAT_EQ(PositionOf(nearWall).x, -0.75f) << "the first step is blocked and lost; the next ones fit";
}

}  // namespace
}  // namespace thimbra
