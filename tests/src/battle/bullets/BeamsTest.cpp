/*
 * Checks the two beam scripts, the laser and the drawn line, by starting them at a muzzle object
 * and stepping the room to chosen times. Listeners are attached before Init, then the tests
 * compare the reports and move ends gathered so far with what is due at that moment. Most
 * expectations are therefore about which frame something happens in, not just whether it happens.
 */
#include <gtest/gtest.h>

#include "src/battle/bullets/DrawLineScript.h"
#include "src/battle/bullets/LaserScript.h"
#include "tests/src/battle/bullets/BattleRoom.h"

namespace thimbra {
namespace {

using eng::Vector3;

class BeamsTest : public test::BattleRoom {
protected:
    struct Muzzle {
        eng::SceneObject* object;
        eng::SceneObject* fx;
    };
    Muzzle MakeMuzzle(Vector3 position) {
        eng::SceneObject& muzzle = Spawn("muzzle");
        muzzle.GetTransform().SetPosition(position);
        return {&muzzle, &Spawn("fx")};
    }

    // Takes param by non-const reference because Init writes to it: a radius of 0 comes back as
    // 0.4.
    LaserScript& StartLaser(LaserParam& param) {
        const Muzzle muzzle = MakeMuzzle({0, 1, 0});
        auto& laser = Spawn("laser").AddComponent<LaserScript>();
        laser.onHit.AddListener([this](int id, Vector3, Vector3) { laserHits.emplace_back(Now(), id); });
        laser.onMoveEnd.AddListener([this] { ++moveEnds; });
        laser.Init(muzzle.object, muzzle.fx, param);
        return laser;
    }

    std::vector<std::pair<float, int>> laserHits;
    int moveEnds = 0;
};

TEST_F(BeamsTest, LaserReportsTwiceASecondAndEndsAfterItsTime) {
    AddPawn({0, 1, 3}, 6);
    StepUntil(1);  // the interval counts from time 0, so start later
    LaserParam param{2, 5, 0, kMonsters};
    StartLaser(param);
    EXPECT_FLOAT_EQ(param.Radius, 0.4f) << "fixed in the caller's object";
    StepUntil(3);
    // Reports come nine frames apart, 0.5625 s, as a gap of exactly 0.5 s does not yet trigger
    // one. The next is due at 3.3125, after the last step of this test.
    const std::vector<std::pair<float, int>> expected = {{1.0625f, 6}, {1.625f, 6}, {2.1875f, 6}, {2.75f, 6}};
    EXPECT_EQ(laserHits, expected);
    EXPECT_EQ(moveEnds, 0);
    StepUntil(3.25f);
    EXPECT_EQ(moveEnds, 4) << "from 2 s after Init, every frame";
    EXPECT_EQ(laserHits.size(), 4u);
}

TEST_F(BeamsTest, ALaserTouchingOnlyAWallStillRestartsItsInterval) {
    AddWall({0, 1, 4}, {4, 2, 1});
    StepUntil(1);
    LaserParam param{10, 6, 0.4f, kMonsters | kWalls};
    StartLaser(param);
    // The next sweep is due at 1.625 + 0.5625 = 2.1875. Had the wall not restarted the interval,
    // the pawn added at 1.75 would be reported in the frame at 1.8125.
    StepUntil(1.75f);  // the wall was swept at 1.0625 and 1.625
    EXPECT_TRUE(laserHits.empty());
    AddPawn({0, 1, 2}, 3);
    StepUntil(2.1875f);
    ASSERT_EQ(laserHits.size(), 1u);
    EXPECT_EQ(laserHits[0], (std::pair<float, int>{2.1875f, 3})) << "not before the interval since the wall";
}

TEST_F(BeamsTest, LaserFollowsItsMuzzleAndStopsAfterDispose) {
    LaserParam param{10, 6, 0.4f, kMonsters};
    LaserScript& laser = StartLaser(param);
    Step();
    EXPECT_EQ(laser.GetTransform().Position(), (Vector3{0, 1, 0}));
    laser.Dispose();
    // Past the laser's 10 s, when it would be raising move ends had it not been disposed.
    StepUntil(12);
    EXPECT_EQ(moveEnds, 0);
}

TEST_F(BeamsTest, DrawnLineWaitsRunsAndEnds) {
    struct Case {
        Vector3 dir;
        float endAfterRun;
    };
    // The direction is not normalised: the end travels 10 times dir, so a vector of length 2
    // covers 20 units in the same 2 s.
    for (Case c : {Case{{1, 0, 0}, 10}, Case{{2, 0, 0}, 20}}) {
        ResetEngine();
        const Muzzle muzzle = MakeMuzzle({0, 1, -2});
        eng::SceneObject& pointFx = Spawn("point");
        eng::SceneObject& tailFx = Spawn("tail");
        auto& line = Spawn("line").AddComponent<DrawLineScript>();
        int ends = 0;
        line.onMoveEnd.AddListener([&ends] { ++ends; });
        line.Init(muzzle.object, muzzle.fx, &pointFx, &tailFx, {{0, 1, 5}, c.dir, 1, 2, 10, kMonsters});
        StepUntil(1);
        EXPECT_EQ(line.EndPoint(), (Vector3{0, 1, 5})) << "waiting";
        StepUntil(2);
        EXPECT_NEAR(line.EndPoint().x, c.endAfterRun / 2, 1e-4f);
        EXPECT_NEAR(pointFx.GetTransform().Position().x, c.endAfterRun / 2, 1e-4f);
        // The muzzle effect is stretched from the muzzle to the moving end: in the first case, at
        // 2 s, from (0, 1, -2) to (5, 1, 5), about 8.6.
        EXPECT_NEAR(muzzle.fx->GetTransform().LocalScale().z, Distance(line.EndPoint(), {0, 1, -2}), 1e-4f);
        StepUntil(3);
        EXPECT_EQ(ends, 0);
        Step();
        EXPECT_EQ(ends, 1) << "from 3 s after Init";
    }
}

TEST_F(BeamsTest, DrawnLineReportsTheNearestPawnAndAWallHidesIt) {
    for (bool wall : {false, true}) {
        ResetEngine();
        AddPawn({0, 1, 4}, 8);
        if (wall) AddWall({0, 1, 2}, {4, 2, 0.5f});
        StepUntil(1);
        const Muzzle muzzle = MakeMuzzle({0, 1, 0});
        auto& line = Spawn("line").AddComponent<DrawLineScript>();
        std::vector<int> hits;
        line.onHit.AddListener([&hits](int id) { hits.push_back(id); });
        line.Init(muzzle.object, muzzle.fx, nullptr, nullptr, {{0, 1, 6}, {0, 0, 1}, 0, 1, 1, kMonsters | kWalls});
        // Ends at 1.625, ten frames after Init; two reports in that span show an interval at work,
        // not one report per frame. A wall in front raises no report of its own, so the list stays
        // empty.
        StepUntil(1.6f);
        const std::vector<int> expected = wall ? std::vector<int>{} : std::vector<int>{8, 8};
        EXPECT_EQ(hits, expected) << wall;
    }
}

}  // namespace
}  // namespace thimbra
