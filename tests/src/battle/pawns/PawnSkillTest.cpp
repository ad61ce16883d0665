/*
 * Plays pawn skills frame by frame and checks the two movements behind them: a charge that
 * lengthens a line effect ahead of the pawn, and a skill move that carries the monster itself.
 * Results come back through pawn events, which the tests record in local variables. A frame lasts
 * a sixteenth of a second. A timed movement that nothing blocks ends on the frame after its time
 * or frame count is used up, so it goes one step further than asked.
 */
#include <gtest/gtest.h>

#include <optional>

#include "src/battle/pawns/PawnSkill.h"
#include "src/battle/pawns/PawnSkillCharge.h"
#include "tests/src/battle/pawns/PawnRoom.h"

namespace thimbra {
namespace {

using eng::Vector3;

class PawnSkillTest : public test::PawnRoom {
protected:
    // A pawn facing +x with an effect object, its charge end recorded.
    PawnScript& ChargingPawn(Vector3 position, std::optional<Vector3>& end) {
        eng::SceneObject& object = Spawn("charger");
        object.GetTransform().SetPosition(position);
        object.GetTransform().LookAt(position + Vector3{1, 0, 0});
        PawnScript& pawn = AddPawnScript(object, 5, PawnType::Monster);
        // The listener writes through the caller's reference, so the optional has to outlive the
        // charge. An optional that stays empty shows that no event came.
        pawn.onSkillChargeOver.AddListener([&end](Vector3 point) { end = point; });
        return pawn;
    }
    eng::SceneObject& Effect() { return Spawn("effect"); }
};

TEST_F(PawnSkillTest, AChargeGrowsUntilItsTimeAndStopsGrowingAtAWall) {
    std::optional<Vector3> free, walled;
    PawnScript& open = ChargingPawn({0, 0, 0}, free);
    eng::SceneObject& line = Effect();
    open.Skill()->Charge(&line, kWalls, 1, 8);
    StepUntil(0.5f);
    EXPECT_NEAR(open.Skill()->ChargeMotion()->CurrentDistance(), 4, 1e-4f);
    EXPECT_NEAR(line.GetTransform().LocalScale().z, 4, 1e-4f) << "stretched with the line past length 1";
    EXPECT_NEAR(line.GetTransform().Forward().x, 1, 1e-5f);
    StepUntil(1.25f);
    ASSERT_TRUE(free);
    EXPECT_NEAR(free->x, 8.5f, 1e-3f) << "one frame past the time: 8 s / 16 of growth more";

    AddWall({0, 1, 5.1f}, {2, 2, 0.2f});  // face at z = 5
    PawnScript& blocked = ChargingPawn({0, 0, 0}, walled);
    blocked.GetTransform().LookAt({0, 0, 5});
    blocked.Skill()->Charge(&Effect(), kWalls, 1, 8);
    StepUntil(2.5f);
    // This charge starts at 1.25 s and grows by 8 / 16 = 0.5 a frame, so its last length short of
    // the hit is 4.5 or 5, which the two bounds let through.
    ASSERT_TRUE(walled);
    EXPECT_LE(walled->z, 5);
    EXPECT_GT(walled->z, 4.4f) << "the distance reached before the ray first hit";
}

TEST_F(PawnSkillTest, AShortChargeKeepsItsEffectAtScaleOneAndStopRaisesNothing) {
    std::optional<Vector3> end;
    PawnScript& pawn = ChargingPawn({0, 0, 0}, end);
    eng::SceneObject& line = Effect();
    line.GetTransform().SetLocalScale({3, 3, 3});
    // Even with the extra frame the line only reaches 0.9 * 1.0625 = 0.956, still under length 1,
    // so nothing stretches the effect.
    pawn.Skill()->Charge(&line, kWalls, 1, 0.9f);
    EXPECT_EQ(line.GetTransform().LocalScale(), Vector3::One());
    StepUntil(1.5f);
    ASSERT_TRUE(end);
    EXPECT_EQ(line.GetTransform().LocalScale(), Vector3::One());

    end.reset();
    pawn.Skill()->Charge(&line, kWalls, 1, 8);
    Step(4);
    pawn.Skill()->Stop();
    // The stopped charge began at 1.5 s and would have ended near 2.56 s, so waiting until 3 s
    // tells a missing event from a late one.
    StepUntil(3);
    EXPECT_FALSE(end);
}

TEST_F(PawnSkillTest, AChargeWithoutTimeEndsOnItsFirstStepWhereItBegan) {
    std::optional<Vector3> end;
    PawnScript& pawn = ChargingPawn({2, 0, 3}, end);
    pawn.Skill()->Charge(&Effect(), kWalls, 0, 8);
    Step();
    ASSERT_TRUE(end);
    EXPECT_EQ(*end, Vector3(2, 0, 3));
    EXPECT_FALSE(pawn.Skill()->ChargeMotion()->IsRunning());
}

// frames + 1 steps: the step is applied on the frame that sees more than `frames` frames passed too.
TEST_F(PawnSkillTest, ASkillMoveStepsOnEveryFrameUntilMoreThanItsFrameCountHasPassed) {
    struct Case {
        int frames;
        int steps;
    };
    int id = 10;
    // Counts below one act as one frame: 0 and -5 both give a step of 3 / 1 and two steps. With 3
    // frames the monster takes four steps of 1 and ends 4 away, past its target at 3.
    for (const Case c : {Case{3, 4}, Case{1, 2}, Case{0, 2}, Case{-5, 2}}) {
        MonsterScript& monster = AddMonster({0, 0, float(id)}, id);
        PawnScript& pawn = *monster.Owner().GetComponent<PawnScript>();
        ++id;
        int overs = 0;
        pawn.onSkillMoveOver.AddListener([&overs] { ++overs; });
        pawn.Skill()->Move(&monster, PositionOf(monster) + Vector3{3, 0, 0}, kWalls, c.frames);
        const float step = 3.0f / float(std::max(c.frames, 1));
        for (int frame = 1; frame <= c.steps; ++frame) {
            Step();
            EXPECT_NEAR(PositionOf(monster).x, step * float(frame), 1e-4f) << c.frames << " frames, frame " << frame;
            EXPECT_EQ(overs, frame == c.steps ? 1 : 0) << c.frames << " frames, frame " << frame;
        }
        Step(2);
        EXPECT_NEAR(PositionOf(monster).x, step * float(c.steps), 1e-4f);
        EXPECT_EQ(overs, 1);
    }
}

TEST_F(PawnSkillTest, AWallShortensASkillMove) {
    AddWall({2.6f, 1, 0}, {0.2f, 2, 2});  // face at x = 2.5
    MonsterScript& monster = AddMonster({0, 0, 0}, 10);
    PawnScript& pawn = *monster.Owner().GetComponent<PawnScript>();
    pawn.Skill()->Move(&monster, {4, 0, 0}, kWalls, 4);
    // An unblocked move of 4 frames takes five steps, so after six frames the monster has come to
    // rest.
    Step(6);
    EXPECT_FLOAT_EQ(PositionOf(monster).x, 1) << "the steps of 1 stop where the guard first finds the wall";
}

}  // namespace
}  // namespace thimbra
