/*
 * Checks how the master moves, pushes monsters, is thrown back, drops in, aims and places its
 * camera target. Tests of plain movement call Move directly and read the position at once, while
 * repulsion, drop, aim and joystick need Step, because their progress is made frame by frame. A
 * frame is 1/16 s, which is why the waits are multiples of 0.0625. Between phases a test may set
 * the transform directly, and the next phase starts from there.
 */
#include <gtest/gtest.h>

#include "engine/input/Joystick.h"
#include "src/battle/pawns/MasterMoveRepulsed.h"
#include "tests/src/battle/pawns/PawnRoom.h"

namespace thimbra {
namespace {

using eng::Vector3;

class MasterScriptTest : public test::PawnRoom {};

// Compares axis by axis, so a failure names the axis that is off. The tolerance absorbs float
// error from the mover.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(MasterScriptTest, NeverSinksBelowTheFloorPlane) {
    MasterScript& master = AddMaster({0, 2, 0});
    EXPECT_EQ(MasterScript::Master(), &master);
    EXPECT_FALSE(master.IsGrounded());
    // From y = 2 this would end at -3. No floor has been added, so it is the master's own limit at
    // y = 0 that stops it. The later move loses its -1 in the same way but keeps its x.
    master.Move({0, -5, 0});
    ExpectNear(PositionOf(master), {0, 0, 0});
    EXPECT_TRUE(master.IsGrounded()) << "at y = 0 the master stands, whatever the mover saw";
    master.Move({1, -1, 0});
    ExpectNear(PositionOf(master), {1, 0, 0});
}

TEST_F(MasterScriptTest, PushesTheMonstersAheadAtAThirdOfItsSpeedAndNotThoseBehind) {
    MasterScript& master = AddMaster({0, 0, 0});
    MonsterScript& ahead = AddMonster({0, 0, 1.4f}, 10);
    MonsterScript& behind = AddMonster({0, 0, -1.2f}, 11);
    // Both move 0.3 / 3 = 0.1, so the gap of 1.4 stays as it was. The monster behind is nearer, at
    // 1.2, yet stays put: direction decides as well as distance.
    master.Move({0, 0, 0.3f});
    ExpectNear(PositionOf(master), {0, 0, 0.1f});
    ExpectNear(PositionOf(ahead), {0, 0, 1.5f});
    ExpectNear(PositionOf(behind), {0, 0, -1.2f});

    master.Move({0, 0, -0.3f});  // now the other one is ahead
    ExpectNear(PositionOf(master), {0, 0, 0});
    ExpectNear(PositionOf(behind), {0, 0, -1.3f});
    ExpectNear(PositionOf(ahead), {0, 0, 1.5f});
}

TEST_F(MasterScriptTest, MonstersThatWallsDoNotStopAreNeitherPushedNorBlocking) {
    MasterScript& master = AddMaster({0, 0, 0});
    // Stands where the pushed monster stood in the test above; the mask given here is what makes
    // the difference. The master therefore covers the full 0.3 instead of 0.1.
    MonsterScript& ghost = AddMonster({0, 0, 1.4f}, 10, kScene);
    EXPECT_FALSE(ghost.IsBlock());
    master.Move({0, 0, 0.3f});
    ExpectNear(PositionOf(ghost), {0, 0, 1.4f});
    EXPECT_NEAR(PositionOf(master).z, 0.3f, 1e-4f) << "the mover passes the trigger body at full speed";
}

// With several monsters pushed at once, one that cannot move holds the master back; the others still move.
TEST_F(MasterScriptTest, AnyPushedMonsterThatCannotMoveBlocksTheMaster) {
    MasterScript& master = AddMaster({0, 0, 0});
    MonsterScript& free = AddMonster({-0.6f, 0, 1.4f}, 10);
    MonsterScript& stuck = AddMonster({0.6f, 0, 1.4f}, 11);
    // Covers x from 0.1 to 1.1 with its face at z = 2.2, in front of the stuck monster but not of
    // the free one. A refused push is not rolled back for the others: the free monster keeps its
    // 0.1 although the master stays at 0.
    AddWall({0.6f, 1, 2.3f}, {1, 2, 0.2f});
    EXPECT_EQ(master.Move({0, 0, 0.3f}), eng::kCollidedNone);
    ExpectNear(PositionOf(master), {0, 0, 0});
    ExpectNear(PositionOf(stuck), {0.6f, 0, 1.4f});
    ExpectNear(PositionOf(free), {-0.6f, 0, 1.5f});

    MonsterScript& rooted = AddMonster({-3, 0, 1.4f}, 12, kWalls, false, /*movable=*/false);
    master.GetTransform().SetPosition({-3, 0, 0});
    master.Move({0, 0, 0.3f});
    ExpectNear(PositionOf(master), {-3, 0, 0});  // a monster that is not movable refuses the push
    ExpectNear(PositionOf(rooted), {-3, 0, 1.4f});
}

TEST_F(MasterScriptTest, RepulsionMovesTwoOneAndAHalfOnThreeFramesWhileMovesDoNothing) {
    MasterScript& master = AddMaster({0, 0, 0});
    // The steps are 2, 1 and 0.5, adding up to 3.5. The direction has length 2 as well, but the
    // first step is 2 and not 4, so only its heading counts. Step runs before Move in each frame,
    // so on the third frame the repulsion has finished by the time Move is called, and Move is no
    // longer refused.
    master.BeRepulsed({2, 0, 0}, 2);
    std::vector<float> xs;
    for (int frame = 0; frame < 4; ++frame) {
        Step();
        EXPECT_EQ(master.Move({0, 0, 1}), frame < 2 ? eng::kCollidedNone : master.Controller()->Flags());
        xs.push_back(PositionOf(master).x);
        if (frame < 2) {
            EXPECT_NEAR(PositionOf(master).z, 0, 1e-5f) << "frame " << frame;
        }
    }
    EXPECT_NEAR(xs[0], 2, 1e-4f);
    EXPECT_NEAR(xs[1], 3, 1e-4f);
    EXPECT_NEAR(xs[2], 3.5f, 1e-4f);
    EXPECT_NEAR(xs[3], 3.5f, 1e-4f);
    EXPECT_EQ(master.Repulsion(), nullptr);
}

TEST_F(MasterScriptTest, CameraTargetKeepsSixFromTheSideWalls) {
    MasterScript& master = AddMaster({0, 0, 0});
    // Half the width less the margin is 22 / 2 - 6 = 5, so the target's x stays within -5 and 5
    // while the master walks out to 10.5. With the adjustment off, x = -10 comes back unchanged.
    master.SetRoomInfo(22);
    float least = 100, most = -100;
    for (float x = -10.5f; x <= 10.5f; x += 0.25f) {
        master.GetTransform().SetPosition({x, 0, 3});
        const Vector3 target = master.GetCameraTargetPosition();
        EXPECT_FLOAT_EQ(target.z, 3);
        least = std::min(least, target.x);
        most = std::max(most, target.x);
    }
    EXPECT_FLOAT_EQ(least, -5);
    EXPECT_FLOAT_EQ(most, 5);
    master.GetTransform().SetPosition({2, 0, 0});
    EXPECT_FLOAT_EQ(master.GetCameraTargetPosition().x, 2);
    master.SetAdjustCamera(false);
    master.GetTransform().SetPosition({-10, 0, 0});
    EXPECT_FLOAT_EQ(master.GetCameraTargetPosition().x, -10);
}

TEST_F(MasterScriptTest, DropWaitsAFifthOfASecondThenLandsAfterSixTenthsMore) {
    MasterScript& master = AddMaster({1, 3, 2});
    EXPECT_FLOAT_EQ(master.Drop(), 0.8f);
    EXPECT_FALSE(master.Controller()->Enabled());
    // Three frames, the last one before the wait of 0.2 s is over. The 0.8125 s below is 13
    // frames, the first one past 0.2 + 0.6 = 0.8.
    StepUntil(0.1875f);
    ExpectNear(PositionOf(master), {1, 3, 2});
    StepUntil(0.5f);
    EXPECT_LT(PositionOf(master).y, 3);
    EXPECT_GT(PositionOf(master).y, 0);
    EXPECT_FALSE(master.IsGrounded());
    StepUntil(0.8125f);
    ExpectNear(PositionOf(master), {1, 0, 2});
    EXPECT_TRUE(master.IsGrounded());
    EXPECT_TRUE(master.Controller()->Enabled());
}

TEST_F(MasterScriptTest, AimTurnsLevelTowardsTheTargetWhileTheRatioIsAboveZero) {
    MasterScript& master = AddMaster({0, 0, 0});
    eng::SceneObject& target = Spawn("target");
    target.GetTransform().SetPosition({5, 3, 0});
    master.StartAim(&target);
    master.StartAim(nullptr);  // keeps the target
    Step();
    ExpectNear(master.GetTransform().Forward(), {1, 0, 0});
    master.AimRatio(0);
    target.GetTransform().SetPosition({0, 0, -5});
    Step();
    ExpectNear(master.GetTransform().Forward(), {1, 0, 0});
    // One step still turns the master the whole way, so the ratio works as a switch and does not
    // scale the turn. A target 3 units up did not tilt it either.
    master.AimRatio(0.5f);
    Step();
    ExpectNear(master.GetTransform().Forward(), {0, 0, -1});
}

TEST_F(MasterScriptTest, TheJoystickTurnsAndMovesTheMaster) {
    AddFloor();
    MasterScript& master = AddMaster({0, 0, 0});
    auto& joystick = Spawn("joystick").AddComponent<eng::Joystick>();
    joystick.speed = 4;
    ASSERT_TRUE(joystick.SetTarget(&master));
    // Held fully right for 32 frames, or 2 s, speed 4 covers at most 8 units. The limits below
    // allow for the ground lost and the sideways drift while the master is still turning.
    joystick.PlayScript(std::vector<eng::JoystickFrame>(32, eng::JoystickFrame{{1, 0}, 1}));
    Step(32);
    const Vector3 end = PositionOf(master);
    EXPECT_GT(end.x, 5) << "pushed right, the master turns right and walks";
    EXPECT_NEAR(end.z, 0, 0.5f);
    EXPECT_NEAR(end.y, 0, 0.05f);
}

}  // namespace
}  // namespace thimbra
