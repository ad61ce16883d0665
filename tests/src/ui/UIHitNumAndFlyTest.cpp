/*
 * Checks two moving HUD elements: the hit number that follows a pawn, and the reward item that
 * flies from one element to another. The hit number is bound in SetUp and compared with the pawn's
 * position as the pawn moves, is destroyed or is no longer followed. The flight is timed by the
 * game clock: a listener on onFlyComplete notes the arrival in arrived_, and the tests step frames
 * up to times shortly before and after the expected one.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/MeshText.h"
#include "engine/ui/RectTransform.h"
#include "src/ui/UIFlyScript.h"
#include "src/ui/UIHitNumScript.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/src/ui/HudWorld.h"

namespace thimbra::test {
namespace {

using eng::Vector2;

class UIHitNumScriptTest : public HudWorld {
protected:
    // The last argument of Init is an offset in world units: the pawn at (1, 0, 0) raised by 0.5
    // gives the HUD point (100, 50).
    void SetUp() override {
        HudWorld::SetUp();
        pawn_ = &Pawn({1, 0, 0});
        number_ = &MakeFromContent("ui_hit_num", *hud_);
        script_ = number_->GetComponent<UIHitNumScript>();
        script_->Init(hud_, pawn_, {0, 0.5f, 0});
    }
    Vector2 At() { return number_->GetComponent<eng::RectTransform>()->AnchoredPosition(); }

    eng::SceneObject* pawn_ = nullptr;
    eng::SceneObject* number_ = nullptr;
    UIHitNumScript* script_ = nullptr;
};

TEST_F(UIHitNumScriptTest, ItShowsItsTextAndAnimationAndHidesTheCritMarkerUntilAsked) {
    ExpectVectorNear(At(), {100, 50}, 1e-2f);
    EXPECT_FALSE(number_->GetTransform().Find("m_text/crit")->Owner().ActiveSelf());
    // The group is added before Show, because Show sets its alpha to 0.
    eng::CanvasGroup& group = number_->GetTransform().Find("m_text")->Owner().AddComponent<eng::CanvasGroup>();
    script_->Show("Crit", "-128");
    EXPECT_EQ(Part<eng::MeshText>(*number_, "m_text")->GetText(), "-128");
    EXPECT_TRUE(Part<eng::Animator>(*number_, "m_text")->IsTriggerSet("Crit"));
    EXPECT_FLOAT_EQ(group.Alpha(), 0) << "the animation brings it in";
    script_->SetCrit(true);
    EXPECT_TRUE(number_->GetTransform().Find("m_text/crit")->Owner().ActiveSelf());
}

// The pawn at (2, 1, 0) with the offset of 0.5 is followed at height 1.5, which is (200, 150) on
// the layer. The script keeps that point with the offset included, so it can hold the number there
// once the reference to the pawn has become empty.
TEST_F(UIHitNumScriptTest, ANumberWhosePawnGoesStaysAtThePawnsLastPlace) {
    pawn_->GetTransform().SetPosition({2, 1, 0});
    StepFrames(1);
    ExpectVectorNear(At(), {200, 150}, 1e-2f);
    eng::Destroy(*pawn_);
    StepFrames(3);
    ExpectVectorNear(At(), {200, 150}, 1e-2f);
    EXPECT_FALSE(script_->_targetTrans);
    EXPECT_FLOAT_EQ(script_->_targetPosition.y, 1.5f);
}

TEST_F(UIHitNumScriptTest, StopFollowFreezesTheNumberWhileThePawnMovesOn) {
    script_->StopFollow();
    // A number still following would go to (-300, -50).
    pawn_->GetTransform().SetPosition({-3, -1, 0});
    StepFrames(2);
    ExpectVectorNear(At(), {100, 50}, 1e-2f);
}

// A reward flying from the left of the HUD layer to a counter at its upper right, inside a root moved away.
class UIFlyScriptTest : public HudWorld {
protected:
    // The two ends hang on the HUD layer while the flight runs inside FlyRoot, which has another
    // origin. A flight that took the elements' own positions without converting them would miss
    // both ends. The item starts under another parent and at scale 2, so that the test can see Run
    // move it to the root and reset its scale.
    void SetUp() override {
        HudWorld::SetUp();
        root_ = &eng::RectTransform::Of(Spawn("FlyRoot", &markers_->GetTransform()));
        root_->SetAnchorMin({0, 0});
        root_->SetAnchorMax({0, 0});
        root_->SetAnchoredPosition({100, 50});  // its origin is the pixel (100, 50)
        from_ = &Element({-300, -100});         // the pixel (100, 100): (0, 50) in the root
        to_ = &Element({300, 150});             // the pixel (700, 350): (600, 300)
        item_ = &MakeFromContent("ui_fly_item", *hud_);
        item_->GetTransform().SetLocalScale({2, 2, 2});
        fly_ = item_->GetComponent<UIFlyScript>();
        fly_->onFlyComplete.AddListener([this] { arrived_ = GetEngine().GetClock().Time(); });
    }
    eng::RectTransform& Element(Vector2 at) {
        eng::RectTransform& element = eng::RectTransform::Of(Spawn("element", &hud_->GetTransform()));
        element.SetAnchoredPosition(at);
        return element;
    }
    Vector2 At() { return item_->GetComponent<eng::RectTransform>()->AnchoredPosition(); }

    eng::RectTransform* root_ = nullptr;
    eng::RectTransform* from_ = nullptr;
    eng::RectTransform* to_ = nullptr;
    eng::SceneObject* item_ = nullptr;
    UIFlyScript* fly_ = nullptr;
    // Game time of the last arrival; negative while nothing has arrived.
    float arrived_ = -1;
};

TEST_F(UIFlyScriptTest, AStraightFlightTakesPointNineSecondsAndEndsOnItsTarget) {
    // No frame has been stepped before this call, so the arrival is compared with 0.9 directly and
    // no start time is taken off.
    fly_->Run(root_, from_, to_, false);
    EXPECT_EQ(item_->GetTransform().Parent(), &root_->GetTransform());
    ExpectVectorNear(item_->GetTransform().LocalScale(), {1, 1, 1});
    ExpectVectorNear(At(), {0, 50}, 1e-2f);
    StepUntilTime(0.88f);
    EXPECT_LT(arrived_, 0);
    StepUntilTime(0.95f);
    EXPECT_NEAR(arrived_, 0.9f, 1.0f / 60 + 1e-4f);
    ExpectVectorNear(At(), {600, 300}, 1e-2f);
}

TEST_F(UIFlyScriptTest, ABurstFlightSpreadsWithinTwoHundredAndArrivesAfterOnePointOneSeconds) {
    // The burst point varies, so the flight is repeated and checked against bounds. The same item
    // is used for each run, which also shows that a finished flight can be started again.
    for (int run = 0; run < 20; ++run) {
        SCOPED_TRACE(run);
        arrived_ = -1;
        const float start = GetEngine().GetClock().Time();
        fly_->Run(root_, from_, to_, true);
        // The frame the burst ends in: the second leg first moves in the next one.
        while (fly_->_tween) StepFrames(1);
        EXPECT_NEAR(GetEngine().GetClock().Time() - start, 0.3f, 1.0f / 60 + 1e-4f);
        const Vector2 burst = At();
        // The burst is measured from the starting point (0, 50), up to 200 on each axis.
        EXPECT_LE(std::fabs(burst.x - 0), 200);
        EXPECT_LE(std::fabs(burst.y - 50), 200);
        EXPECT_FLOAT_EQ(burst.x, std::nearbyint(burst.x)) << "snapped to whole units";
        EXPECT_FLOAT_EQ(burst.y, std::nearbyint(burst.y));
        StepUntilTime(start + 1.2f);
        // The burst takes 0.3 seconds and the second leg 0.8. Each leg can end up to a frame late,
        // hence a tolerance of two frames.
        EXPECT_NEAR(arrived_ - start, 1.1f, 2.0f / 60 + 1e-4f);
        EXPECT_FALSE(fly_->_tween);
        ExpectVectorNear(At(), {600, 300}, 1e-2f);
    }
}

}  // namespace
}  // namespace thimbra::test
