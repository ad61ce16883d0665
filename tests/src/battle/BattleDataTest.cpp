/*
 * Pins the battle constants and layer masks, so that a changed value or a mask that gains or loses
 * a layer fails here. The floats are compared exactly, since a tolerance would hide the
 * single-precision rounding that the tests are about.
 */
#include <gtest/gtest.h>

#include "src/battle/BattleData.h"
#include "src/battle/Layer.h"

namespace thimbra {
namespace {

TEST(BattleDataTest, DerivedValuesCarryTheirSinglePrecisionRounding) {
    EXPECT_EQ(BattleData::BulletGravity, BattleData::Gravity);
    EXPECT_EQ(BattleData::DropItemGravity, 63.70000076f);
    EXPECT_EQ(BattleData::MonsterBornGravity, 19.60000038f);
    EXPECT_EQ(BattleData::DropItemBounceMinSpeed, 6.37000036f);
    EXPECT_EQ(BattleData::DropItemBounceMinSpeed, BattleData::DropItemGravity * 0.1f) << "a tenth of the drop gravity";
    EXPECT_NE(BattleData::DropItemBounceMinSpeed, BattleData::Gravity * 0.1f);
    ASSERT_EQ(BattleData::DropItemThrowTime.size(), 2u);
    EXPECT_EQ(BattleData::DropItemThrowTime[0], 0.5f);
    EXPECT_EQ(BattleData::DropItemThrowTime[1], 1.0f);
    EXPECT_EQ(BattleData::InitHPSize.x, 80);
    EXPECT_EQ(BattleData::InitHPSize.y, 11);
}

TEST(BattleDataTest, MasksAreTheUnionsOfTheirLayers) {
    // Layer constants are bit positions, not masks, so each one is shifted before they are joined;
    // position 3 would contribute 8.
    EXPECT_EQ(Layer::StaticBlockLayer, (1 << Layer::Scene) | (1 << Layer::TileWall) | (1 << Layer::TileWater));
    EXPECT_EQ(Layer::BulletBlockLayer, (1 << Layer::Scene) | (1 << Layer::TileWall));
    EXPECT_EQ(Layer::PlayerCampLayer, (1 << Layer::Player) | (1 << Layer::Pet));
}

}  // namespace
}  // namespace thimbra
