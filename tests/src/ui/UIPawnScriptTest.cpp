/*
 * Drives the pawn overlay through its script and reads the outcome back from the scene: image
 * fills, number text, bar width and position. SetUp builds pawn and overlay, and a test then calls
 * Init before it sends values. Updates start tweens that run on the engine clock, so a test notes
 * Now(), makes the call, steps to a chosen offset and checks. The rate left by one update decides
 * whether the next is a hit or a heal, so the order of calls matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/ui/UIPawnScript.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/src/ui/HudWorld.h"

namespace thimbra::test {
namespace {

using eng::Vector2;

// The demo overlay over a pawn at (2, 1, 0): 200 right and 100 up in the HUD layer, the bar 75 above that.
class UIPawnScriptTest : public HudWorld {
protected:
    void SetUp() override {
        // The base class goes first because hud_ becomes the parent of the overlay. A fatal
        // assertion in SetUp makes GoogleTest skip the test body, so no test runs on a null
        // script_.
        HudWorld::SetUp();
        pawn_ = &Pawn({2, 1, 0});
        overlay_ = &MakeFromContent("ui_pawn_hud", *hud_);
        script_ = overlay_->GetComponent<UIPawnScript>();
        ASSERT_NE(script_, nullptr);
    }
    void Init(bool showHP = true, bool showHPNum = true) { script_->Init(hud_, pawn_, showHP, showHPNum); }

    float Cur() { return Part<eng::Image>(*overlay_, "hp/cur")->FillAmount(); }
    float Trail() { return Part<eng::Image>(*overlay_, "hp/tween")->FillAmount(); }
    float Shield() { return Part<eng::Image>(*overlay_, "hp/cur/shield")->FillAmount(); }
    std::string Number() { return Part<eng::MeshText>(*overlay_, "hp/m_text")->GetText(); }
    Vector2 Position() { return overlay_->GetComponent<eng::RectTransform>()->AnchoredPosition(); }
    // Game time in seconds. Take it in the same frame as the update, before stepping, since later
    // offsets count from it.
    float Now() { return GetEngine().GetClock().Time(); }
    // Steps until the slow tweens of an update at `since` are over.
    void Settle(float since) { StepUntilTime(since + UIPawnScript::kSlowDuration + 0.05f); }

    eng::SceneObject* pawn_ = nullptr;
    eng::SceneObject* overlay_ = nullptr;
    UIPawnScript* script_ = nullptr;
};

TEST_F(UIPawnScriptTest, InitFindsItsPartsHidesTheMarkersAndFollowsItsTarget) {
    Init(true, false);
    EXPECT_FLOAT_EQ(Cur(), 1);
    EXPECT_FLOAT_EQ(Trail(), 1);
    EXPECT_FLOAT_EQ(Shield(), 0);
    for (const char* marker : {"taunt", "aim_mark", "hp/relive", "hp/m_text"}) {
        EXPECT_FALSE(overlay_->GetTransform().Find(marker)->Owner().ActiveSelf()) << marker;
    }
    EXPECT_FALSE(script_->_hpText) << "held only while the number is shown";
    ExpectVectorNear(Position(), {200, 175}, 1e-2f);

    // At 100 pixels a unit this gives x = -100 and y = -100 + 75 = -25; the depth of 5 changes
    // nothing.
    pawn_->GetTransform().SetPosition({-1, -1, 5});
    StepFrames(1);
    ExpectVectorNear(Position(), {-100, -25}, 1e-2f);
    eng::Destroy(*pawn_);
    StepFrames(2);
    // A gone target leaves the overlay where it was.
    ExpectVectorNear(Position(), {-100, -25}, 1e-2f);

    script_->ShowTaunt(true);
    script_->ShowAimMark(true);
    script_->ShowRelive(true);
    // hp/relive lies under hp, which is hidden here, yet its check still passes: ActiveSelf
    // reports an object's own flag and not that of its parents.
    script_->ShowHP(false);
    EXPECT_TRUE(overlay_->GetTransform().Find("taunt")->Owner().ActiveSelf());
    EXPECT_TRUE(overlay_->GetTransform().Find("aim_mark")->Owner().ActiveSelf());
    EXPECT_TRUE(overlay_->GetTransform().Find("hp/relive")->Owner().ActiveSelf());
    EXPECT_FALSE(overlay_->GetTransform().Find("hp")->Owner().ActiveSelf());
}

TEST_F(UIPawnScriptTest, TheFirstUpdateSinksTheFullBarSlowlyThenDamageCutsAndTheTrailFollows) {
    Init();
    // 60 of 100 is a drop from full, but the first update after Init takes the slow path, so fill
    // and trail sink together and nothing is cut.
    script_->SetMonsterHPValue(60, 100);
    StepUntilTime(0.1f);
    EXPECT_GT(Cur(), 0.6f) << "from full, over 1.5 s";
    EXPECT_LT(Cur(), 1);
    Settle(0);
    EXPECT_FLOAT_EQ(Cur(), 0.6f);
    EXPECT_FLOAT_EQ(Trail(), 0.6f);

    const float hit = Now();
    script_->SetMonsterHPValue(30, 100);
    EXPECT_FLOAT_EQ(Cur(), 0.3f) << "cut at once";
    // Just inside the pause, so the trail still shows the old 0.6. By 0.7 s it has arrived, which
    // bounds pause and slide together.
    StepUntilTime(hit + 0.19f);
    EXPECT_FLOAT_EQ(Trail(), 0.6f) << "the trail waits 0.2 s";
    StepUntilTime(hit + 0.45f);
    EXPECT_LT(Trail(), 0.6f);
    EXPECT_GT(Trail(), 0.3f);
    StepUntilTime(hit + 0.7f);
    EXPECT_FLOAT_EQ(Trail(), 0.3f);

    const float heal = Now();
    script_->SetMonsterHPValue(90, 100);
    StepFrames(1);
    EXPECT_GT(Cur(), 0.3f) << "a heal rises at once, without a pause";
    EXPECT_GT(Trail(), 0.3f);
    StepUntilTime(heal + 1.4f);
    EXPECT_LT(Cur(), 0.9f);
    Settle(heal);
    EXPECT_FLOAT_EQ(Cur(), 0.9f);
    EXPECT_FLOAT_EQ(Trail(), 0.9f);
}

TEST_F(UIPawnScriptTest, ASecondHitFinishesTheFirstTrailBeforeStartingItsOwn) {
    Init();
    // An update to the full value uses up the slow first step, so the 70 that follows is handled
    // as a hit.
    script_->SetMonsterHPValue(100, 100);
    Settle(0);
    const float first = Now();
    script_->SetMonsterHPValue(70, 100);
    // 0.3 s is past the pause, so the first trail is between 1 and 0.7 when the second hit comes.
    // The new trail starts from 0.7, waits its own 0.2 s and ends at 0.5.
    StepUntilTime(first + 0.3f);
    script_->SetMonsterHPValue(50, 100);
    EXPECT_FLOAT_EQ(Trail(), 0.7f) << "jumped to the end of the first trail";
    EXPECT_FLOAT_EQ(Cur(), 0.5f);
    const float second = Now();
    StepUntilTime(second + 0.19f);
    EXPECT_FLOAT_EQ(Trail(), 0.7f);
    StepUntilTime(second + 0.7f);
    EXPECT_FLOAT_EQ(Trail(), 0.5f);
}

TEST_F(UIPawnScriptTest, FractionsAreNotCappedAndAnEmptyMaximumEmptiesTheBar) {
    Init();
    script_->SetMonsterHPValue(150, 100);
    EXPECT_FLOAT_EQ(script_->_curHPRate, 1.5f);
    Settle(0);
    EXPECT_FLOAT_EQ(Cur(), 1) << "the image shows full";
    script_->SetMonsterHPValue(120, 100);
    EXPECT_FLOAT_EQ(Cur(), 1) << "1.2 is still below 1.5: a cut, to a full image";
    // A maximum of 0 gives a rate of 0 instead of a division by zero. The drop from 1.2 is a hit,
    // so the fill empties at once and the trail follows.
    script_->SetMonsterHPValue(0, 0);
    EXPECT_FLOAT_EQ(script_->_curHPRate, 0);
    EXPECT_FLOAT_EQ(Cur(), 0);
    StepUntilTime(Now() + 0.75f);
    EXPECT_FLOAT_EQ(Trail(), 0);
    script_->SetPetHPValue(-5, 10);
    EXPECT_FLOAT_EQ(script_->_curHPRate, 0) << "never below empty";
}

TEST_F(UIPawnScriptTest, ThePlayersBarWidensWithItsShieldWithinItsLimits) {
    Init();
    eng::RectTransform* bar = Part<eng::RectTransform>(*overlay_, "hp");
    // The first total, 100, becomes the base for later widths: 80 * 1.18 = 94.4 is the widest and
    // 80 * 0.87 = 69.6 the narrowest.
    script_->SetPlayerHPValue(100, 100, 0);
    ExpectVectorNear(bar->SizeDelta(), {80, 11});
    EXPECT_EQ(script_->_scaleBaseHP, 100);
    Settle(0);
    script_->SetPlayerHPValue(80, 100, 50);  // 130 in all: 1.3 of the first width, held at 1.18
    ExpectVectorNear(bar->SizeDelta(), {94.4f, 11}, 1e-4f);
    EXPECT_EQ(script_->_lastScaleHP, 130);
    EXPECT_FLOAT_EQ(script_->_curHPRate, 1);
    Settle(Now());
    EXPECT_FLOAT_EQ(Cur(), 1);
    EXPECT_NEAR(Shield(), 50.0f / 130, 1e-6f);
    EXPECT_FLOAT_EQ(Trail(), 1);

    script_->SetPlayerHPValue(20, 200, 0);  // 200 of a 100 base: held at 1.18 still; f = 0.1, cut at once
    ExpectVectorNear(bar->SizeDelta(), {94.4f, 11}, 1e-4f);
    EXPECT_FLOAT_EQ(Cur(), 0.1f);
    EXPECT_FLOAT_EQ(Shield(), 0.9f);
    script_->SetPlayerHPValue(10, 50, 0);  // 50 of 100: narrowed to 0.87
    ExpectVectorNear(bar->SizeDelta(), {69.6f, 11}, 1e-4f);

    const float rate = script_->_curHPRate;
    const std::string number = Number();
    script_->SetPlayerHPValue(5, 0, 10);
    EXPECT_FLOAT_EQ(script_->_curHPRate, rate) << "a maximum of 0 changes nothing at all";
    EXPECT_EQ(Number(), number);
    ExpectVectorNear(bar->SizeDelta(), {69.6f, 11}, 1e-4f);
}

TEST_F(UIPawnScriptTest, AHealCountsUpInWholeNumbersAndLandsOnItsValue) {
    Init();
    script_->SetMonsterHPValue(10, 100);
    Settle(0);
    EXPECT_EQ(Number(), "10");
    const float start = Now();
    script_->SetMonsterHPValue(25, 100);
    std::vector<int> shown;
    // Samples the number after each frame, because a fraction or a step backwards in mid-count
    // would not show in the end value.
    while (Now() < start + UIPawnScript::kSlowDuration + 0.05f) {
        StepFrames(1);
        const std::string text = Number();
        ASSERT_EQ(text.find_first_not_of("0123456789"), std::string::npos) << text;
        shown.push_back(std::stoi(text));
    }
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_GE(shown.front(), 10);
    EXPECT_GT(shown[10], 10);
    EXPECT_EQ(shown.back(), 25);
    EXPECT_FALSE(script_->_textTween) << "cleared when it ended";

    const float again = Now();
    script_->SetMonsterHPValue(40, 100);
    StepUntilTime(again + 0.3f);
    EXPECT_NE(Number(), "40");
    // 35 is below the 40 being counted to, so it is a hit: the running count is finished first and
    // cannot write over the 35 later.
    script_->SetMonsterHPValue(35, 100);
    EXPECT_EQ(Number(), "35") << "the count jumped to its end, then the new value showed at once";
}

TEST_F(UIPawnScriptTest, SPReadsMaximumSpriteCurrentAndTheBarsAnimatorTakesItsTriggers) {
    Init();
    script_->ShowSP(3, 10);
    eng::MeshText* sp = Part<eng::MeshText>(*overlay_, "m_sp");
    EXPECT_EQ(sp->GetText(), "10<sprite name=\"w-\">3");
    using Kind = eng::TextRun::Kind;
    EXPECT_EQ(sp->Runs(), (std::vector<eng::TextRun>{{Kind::Characters, "10"}, {Kind::Sprite, "w-"}, {Kind::Characters, "3"}}));

    eng::Animator* animator = Part<eng::Animator>(*overlay_, "hp");
    script_->ShakeHP();
    EXPECT_TRUE(animator->IsTriggerSet("Shake"));
    script_->ScaleHP();
    EXPECT_TRUE(animator->IsTriggerSet("Scale"));
    StepFrames(1);
    // Both triggers were set before the frame ran, and either may win, so both states are
    // accepted.
    EXPECT_TRUE(animator->IsInState("Shake") || animator->IsInState("Scale"));

    script_->ShowDebugText("id 7");
    EXPECT_EQ(Part<eng::Text>(*overlay_, "m_DebugText")->GetText(), "id 7");
}

}  // namespace
}  // namespace thimbra::test
