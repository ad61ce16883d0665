/*
 * Tests the conversions between world points, UI rectangles and viewport points, along with the
 * number formatting. The conversions use two cameras that UITool holds as static state, which is
 * already set when a test body starts. The tests then alter or destroy those cameras to see which
 * calls fail and what they leave in the output.
 */
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "src/ui/UITool.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/src/ui/HudWorld.h"

namespace thimbra::test {
namespace {

using eng::Vector2;
using eng::Vector3;

TEST(UIToolTextTest, NumbersArePlainDecimalDigitsWhateverThePrefix) {
    // The smallest int is written as a subtraction because the literal 2147483648 does not fit an
    // int before the minus sign is applied.
    const std::pair<int, const char*> cases[] = {{0, "0"}, {-12, "-12"}, {1234567, "1234567"}, {-2147483647 - 1, "-2147483648"}};
    for (const auto& [number, text] : cases) {
        EXPECT_EQ(UITool::CastNumToUIText(number, "w"), text);
        EXPECT_EQ(UITool::CastNumToUIText(number, ""), text);
    }
}

class UIToolTest : public HudWorld {};

TEST_F(UIToolTest, InitTakesTheTaggedUICameraAndTheMainCamera) {
    EXPECT_EQ(UITool::camera(), uiCamera_);
    EXPECT_EQ(UITool::mainCamera(), mainCamera_);
}

TEST_F(UIToolTest, AWorldPointLandsInARectangleWhereTheMainCameraSeesIt) {
    Vector2 local;
    ASSERT_TRUE(UITool::CheckWorldPositionToLocalRect(hud_, {1.5f, -2, 3}, local));
    ExpectVectorNear(local, {150, -200}, 1e-2f);
    // The same point in another rectangle: markers_ measures from a corner 400 left of and 200
    // below the centre of hud_, so (150, -200) becomes (550, 0).
    ExpectVectorNear(UITool::WorldPositionToLocalRect(markers_, {1.5f, -2, 3}), {550, 0}, 1e-2f);
    // Outside the screen is still converted: the edge markers need it.
    ExpectVectorNear(UITool::WorldPositionToLocalRect(hud_, {-7, 0, 0}), {-700, 0}, 1e-2f);
}

TEST_F(UIToolTest, UIElementsMoveBetweenParentsAndAimWorldEffects) {
    eng::RectTransform& from = eng::RectTransform::Of(Spawn("from", &hud_->GetTransform()));
    from.SetAnchoredPosition({-100, 50});
    ExpectVectorNear(UITool::UIPositionTrans(&from, markers_), {300, 250}, 1e-2f);
    const Vector3 viewport = UITool::UIPositionToWorldViewportPoint(&from);
    // The viewport runs from 0 to 1, so the position from that corner is divided by the HUD size
    // of 800 by 400.
    ExpectVectorNear(viewport, {300.0f / 800, 250.0f / 400, 0}, 1e-4f);
}

TEST_F(UIToolTest, APointBehindTheMainCameraIsReportedAndLeavesTheFollowersWhereTheyAre) {
    mainCamera_->SetOrthographic(false);
    mainCamera_->SetFieldOfView(90);
    // Starts at a value other than zero, so that the check below proves the failed call wrote to
    // it.
    Vector2 local{3, 3};
    // 10 behind the camera, up and to the right: a perspective projection would mirror it to the lower left.
    EXPECT_FALSE(UITool::CheckWorldPositionToLocalRect(hud_, {1, 1, -20}, local));
    ExpectVectorNear(local, {0, 0});
    ExpectVectorNear(UITool::WorldPositionToLocalRect(hud_, {1, 1, -20}), {0, 0});
    EXPECT_TRUE(UITool::CheckWorldPositionToLocalRect(hud_, {1, 1, 0}, local));
    // 10 ahead with a vertical view of 90°: 200 pixels over 10 units each way.
    ExpectVectorNear(local, {20, 20}, 1e-2f);
}

TEST_F(UIToolTest, ASceneChangeTakesTheNewMainCameraAndKeepsTheUICamera) {
    eng::Destroy(mainCamera_->Owner());
    StepFrames(1);
    eng::SceneObject& next = Spawn("Next Camera");
    next.SetTag(eng::Camera::kMainCameraTag);
    next.GetTransform().SetPosition({1, 0, -10});
    eng::Camera& camera = next.AddComponent<eng::Camera>();
    // Half the view is 2 units for 200 pixels, again 100 a unit. This camera stands at x = 1, so
    // the world origin appears at -100.
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(2);
    Vector2 local;
    EXPECT_FALSE(UITool::CheckWorldPositionToLocalRect(hud_, {0, 0, 0}, local)) << "the old camera is gone";
    // Until this call UITool still refers to the destroyed camera; the tag set on the new object
    // is how its replacement is found.
    UITool::OnChangeScene();
    EXPECT_EQ(UITool::mainCamera(), &camera);
    EXPECT_EQ(UITool::camera(), uiCamera_);
    ASSERT_TRUE(UITool::CheckWorldPositionToLocalRect(hud_, {0, 0, 0}, local));
    ExpectVectorNear(local, {-100, 0}, 1e-2f);
}

TEST_F(UIToolTest, WithoutItsCamerasEveryConversionFailsToZero) {
    eng::Destroy(uiCamera_->Owner());
    StepFrames(1);
    Vector2 local{1, 1};
    EXPECT_FALSE(UITool::CheckWorldPositionToLocalRect(hud_, {0, 0, 0}, local));
    ExpectVectorNear(local, {0, 0});
    // A null rectangle also gives false and zero.
    EXPECT_FALSE(UITool::CheckWorldPositionToLocalRect(nullptr, {0, 0, 0}, local));
    ExpectVectorNear(UITool::UIPositionTrans(hud_, markers_), {0, 0});
    ExpectVectorNear(UITool::UIPositionToWorldViewportPoint(hud_), {0, 0, 0});
}

}  // namespace
}  // namespace thimbra::test
