/*
 * Checks the HUD elements that follow a world object: plates, hints and operation buttons at a
 * fixed offset from it, and the edge marker that points to a target off the screen. The tests
 * place pawns at world points whose pixels are easy to work out, bind an element with Init, and
 * compare its anchored position, at once or after a frame. Once bound, an element catches up with
 * a moved pawn only when a frame is stepped. Dispose ends the following or the click handling.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/Button.h"
#include "engine/ui/MeshText.h"
#include "engine/ui/RectTransform.h"
#include "src/ui/UIHintScript.h"
#include "src/ui/UILocationScript.h"
#include "src/ui/UINameplateScript.h"
#include "src/ui/UIOperationScript.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/src/ui/HudWorld.h"

namespace thimbra::test {
namespace {

using eng::Vector2;

class UIFollowersTest : public HudWorld {
protected:
    static Vector2 At(const eng::SceneObject& overlay) {
        return overlay.GetComponent<eng::RectTransform>()->AnchoredPosition();
    }
};

// The world point (1, -1, 0) is (100, -100) on the HUD layer. From there the plate sits 10 below,
// the hint 40 above as passed to Init, and the button 100 below. The positions are right straight
// after Init, before any frame.
TEST_F(UIFollowersTest, PlatesHintsAndButtonsKeepTheirOffsetsUnderOrOverTheirTargets) {
    eng::SceneObject& npc = Pawn({1, -1, 0}, "npc");
    eng::SceneObject& plate = MakeFromContent("ui_nameplate", *hud_);
    plate.GetComponent<UINameplateScript>()->Init(hud_, &npc);
    eng::SceneObject& hintObject = Spawn("hint", &hud_->GetTransform());
    UIHintScript& hint = hintObject.AddComponent<UIHintScript>();
    hint.Init(hud_, &npc, 40);
    eng::SceneObject& operation = MakeFromContent("ui_operation", *hud_);
    operation.GetComponent<UIOperationScript>()->Init(hud_, &npc);
    ExpectVectorNear(At(plate), {100, -110}, 1e-2f);
    ExpectVectorNear(At(hintObject), {100, -60}, 1e-2f);
    EXPECT_FLOAT_EQ(hint._offsetY, 40) << "the default 100 is always replaced";
    ExpectVectorNear(At(operation), {100, -200}, 1e-2f);

    // The new point is (-200, 0), and each element keeps its own offset from it.
    npc.GetTransform().SetPosition({-2, 0, 0});
    StepFrames(1);
    ExpectVectorNear(At(plate), {-200, -10}, 1e-2f);
    ExpectVectorNear(At(hintObject), {-200, 40}, 1e-2f);
    ExpectVectorNear(At(operation), {-200, -100}, 1e-2f);

    // Only the plate is disposed. The hint moves on to (0, 40), so the frame did run the follow
    // steps.
    plate.GetComponent<UINameplateScript>()->Dispose();
    npc.GetTransform().SetPosition({0, 0, 0});
    StepFrames(1);
    // A disposed plate no longer moves.
    ExpectVectorNear(At(plate), {-200, -10}, 1e-2f);
    ExpectVectorNear(At(hintObject), {0, 40}, 1e-2f);
}

TEST_F(UIFollowersTest, AnOperationButtonRaisesOnOperateUntilDisposed) {
    eng::SceneObject& npc = Pawn({0, 0, 0}, "npc");
    eng::SceneObject& object = MakeFromContent("ui_operation", *hud_);
    UIOperationScript& operation = *object.GetComponent<UIOperationScript>();
    int operated = 0;
    operation.OnOperate.AddListener([&operated] { ++operated; });
    operation.Init(hud_, &npc);
    operation.SetText("Talk");
    EXPECT_EQ(Part<eng::MeshText>(object, "content/m_text")->GetText(), "Talk");
    eng::Button* button = Part<eng::Button>(object, "content");
    button->Click();
    EXPECT_EQ(operated, 1);
    // Dispose takes the script's handler off the button, so the second click no longer gets
    // through to OnOperate, although the test's own listener was never removed from it.
    operation.Dispose();
    button->Click();
    EXPECT_EQ(operated, 1);
    EXPECT_EQ(button->onClick.ListenerCount(), 0u);
}

// The edge marker on the marker layer (origin at the lower left): a pixel is a unit, the track runs 85 in from
// the edges, (85, 85) to (715, 315) on the 800 × 400 screen.
class UILocationScriptTest : public HudWorld {
protected:
    void SetUp() override {
        HudWorld::SetUp();
        master_ = &Pawn({0, 0, 0}, "master");  // at (400, 200)
        target_ = &Pawn({0, 0, 0}, "chest");
        marker_ = &MakeFromContent("ui_location", *markers_);
        script_ = marker_->GetComponent<UILocationScript>();
    }
    // Kept apart from SetUp so that a test can change the screen first: the track is worked out
    // from the screen and the margin of 85, and the safe area test sets its area before this call.
    void Start() { script_->Init(markers_, master_, target_, 85, true); }
    Vector2 At() { return marker_->GetComponent<eng::RectTransform>()->AnchoredPosition(); }
    float Arrow() { return script_->_arrowEulerAngles.z; }

    eng::SceneObject* master_ = nullptr;
    eng::SceneObject* target_ = nullptr;
    eng::SceneObject* marker_ = nullptr;
    UILocationScript* script_ = nullptr;
};

// The three targets are at the pixels (500, 300), (0, 200) and (800, 400): one well inside, one on
// the left edge and one on the upper right corner. Points on the edge count as on the screen, and
// so does the strip between the track and the edge. Parking means moving the marker to (10000,
// 10000), far out of view.
TEST_F(UILocationScriptTest, ATargetOnTheScreenParksTheMarkerOutsideEdgesIncluded) {
    Start();
    ExpectVectorNear(script_->_p3, {715, 315});
    for (const eng::Vector3 onScreen : {eng::Vector3{1, 1, 0}, eng::Vector3{-4, 0, 0}, eng::Vector3{4, 2, 0}}) {
        target_->GetTransform().SetPosition(onScreen);
        StepFrames(1);
        ExpectVectorNear(At(), {10000, 10000});
        EXPECT_FLOAT_EQ(Arrow(), 0) << "the arrow is not turned";
    }
}

TEST_F(UILocationScriptTest, AnOffScreenTargetPutsTheMarkerWhereItsLineToTheHeroCrossesTheTrack) {
    Start();
    target_->GetTransform().SetPosition({-6, 0, 0});  // (-200, 200): across the left side
    StepFrames(1);
    ExpectVectorNear(At(), {85, 200}, 1e-2f);
    // The direction is straight left, where the angle may come out as 180 or -180, so only its
    // size is compared.
    EXPECT_NEAR(std::fabs(Arrow()), 180, 1e-3f);
    // The line also meets x = 715, but at y = 200 - 400 · 315 / 600 = -10, which is outside the
    // right side's range of 85 to 315. That leaves the crossing with the bottom.
    target_->GetTransform().SetPosition({6, -4, 0});  // (1000, -200): the bottom comes first
    StepFrames(1);
    // From (1000, -200) to (400, 200): y = 85 at x = 1000 - 600 · 285 / 400 = 572.5.
    ExpectVectorNear(At(), {572.5f, 85}, 1e-2f);
    // The arrow takes the direction from hero to target, (600, -400), which is about -33.7
    // degrees.
    EXPECT_NEAR(Arrow(), std::atan2(-400.0f, 600.0f) * 180 / 3.1415927f, 1e-3f);
    EXPECT_FLOAT_EQ(eng::Distance(script_->_crossPoint, At()), 0);
}

TEST_F(UILocationScriptTest, TheSafeAreasLowerInsetLowersTheTopOfTheTrack) {
    // The area begins 30 above the bottom of the screen. The top of the track goes from 315 to 315
    // - 30 = 285, and its left side stays at 85.
    GetEngine().GetScreen().SetSafeArea({0, 30, 800, 370});
    Start();
    ExpectVectorNear(script_->_p4, {85, 285});
    target_->GetTransform().SetPosition({0, 5, 0});  // (400, 700), straight above the hero
    StepFrames(1);
    ExpectVectorNear(At(), {400, 285}, 1e-2f);
    EXPECT_NEAR(Arrow(), 90, 1e-3f);
}

TEST_F(UILocationScriptTest, AHeroOutsideTheTrackMayCrossNoSideTheMarkerStaysAndTheArrowTurns) {
    Start();
    target_->GetTransform().SetPosition({-6, 0, 0});
    StepFrames(1);
    ExpectVectorNear(At(), {85, 200}, 1e-2f);
    // Between the hero and the target the line falls from y = 50 to y = 10 and so stays under the
    // track's bottom at 85. With no crossing the marker keeps its last place, but the arrow still
    // takes the new direction (600, -40).
    master_->GetTransform().SetPosition({0, -1.5f, 0});  // (400, 50), below the track
    target_->GetTransform().SetPosition({6, -1.9f, 0});  // (1000, 10)
    StepFrames(1);
    ExpectVectorNear(At(), {85, 200}, 1e-2f);
    EXPECT_NEAR(Arrow(), std::atan2(-40.0f, 600.0f) * 180 / 3.1415927f, 1e-3f);
    // The target then moves to the middle of the screen, which would park the marker if the script
    // were still working. An unchanged position shows that it stops without its hero.
    eng::Destroy(*master_);
    StepFrames(1);
    target_->GetTransform().SetPosition({0, 0, 0});
    StepFrames(1);
    // Without the hero the marker does nothing.
    ExpectVectorNear(At(), {85, 200}, 1e-2f);
}

}  // namespace
}  // namespace thimbra::test
