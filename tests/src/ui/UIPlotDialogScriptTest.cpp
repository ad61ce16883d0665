/*
 * Checks a speech bubble in three respects: it follows its speaker, its background fits the text
 * and the HUD width, and its text is typed out over time. SetUp ties the bubble to a speaker at
 * the origin, and the tests then move the speaker or send a text and step frames. Typing and
 * opening run on the engine clock, so the expected values depend on how many frames have passed.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Utf8.h"
#include "engine/ui/MeshText.h"
#include "engine/ui/RectTransform.h"
#include "src/ui/UIPlotDialogScript.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/src/ui/HudWorld.h"

namespace thimbra::test {
namespace {

using eng::Vector2;

class UIPlotDialogScriptTest : public HudWorld {
protected:
    void SetUp() override {
        HudWorld::SetUp();
        speaker_ = &Pawn({0, 0, 0}, "npc");
        bubble_ = &MakeFromContent("ui_plot_dialog", *hud_);
        script_ = bubble_->GetComponent<UIPlotDialogScript>();
        script_->Init(hud_, speaker_);
    }
    eng::RectTransform& Bg() { return *Part<eng::RectTransform>(*bubble_, "bg"); }
    eng::RectTransform& TextRect() { return *Part<eng::RectTransform>(*bubble_, "bg/m_text"); }
    std::string Text() { return Part<eng::MeshText>(*bubble_, "bg/m_text")->GetText(); }

    eng::SceneObject* speaker_ = nullptr;
    eng::SceneObject* bubble_ = nullptr;
    UIPlotDialogScript* script_ = nullptr;
};

TEST_F(UIPlotDialogScriptTest, TheBubbleStaysOverItsCharacterWhileItsBackgroundSlidesInsideTheWidth) {
    EXPECT_FLOAT_EQ(script_->_maxX, 145);
    struct Case {
        float worldX;
        float slide;
    };
    // The background gives back what the bubble goes beyond 145 on either side: at x = 300 it
    // slides 145 - 300 = -155, at -300 it slides +155, and at 100 it stays. The last case sits
    // exactly on the limit, and the check after Dispose relies on it having left the bubble at
    // 145.
    for (const Case c : {Case{3, -155}, Case{1, 0}, Case{-3, 155}, Case{1.45f, 0}}) {
        SCOPED_TRACE(c.worldX);
        speaker_->GetTransform().SetPosition({c.worldX, 0.5f, 0});
        StepFrames(1);
        ExpectVectorNear(bubble_->GetComponent<eng::RectTransform>()->AnchoredPosition(), {100 * c.worldX, 150}, 1e-2f);
        EXPECT_NEAR(Bg().AnchoredPosition().x, c.slide, 1e-2f);
    }
    script_->Dispose();
    speaker_->GetTransform().SetPosition({0, 0, 0});
    StepFrames(1);
    EXPECT_NEAR(bubble_->GetComponent<eng::RectTransform>()->AnchoredPosition().x, 145, 1e-2f) << "disposed: still";
}

TEST_F(UIPlotDialogScriptTest, TheBackgroundIsAsHighAsItsTextAndNeverBelowNinety) {
    // The background is the text height plus 34, with 90 as the floor: 20 + 34 = 54 is raised to
    // 90, 100 + 34 = 134 is kept, and 56 + 34 = 90 meets the floor exactly.
    for (const auto& [textHeight, bgHeight] : {std::pair{20.0f, 90.0f}, {100.0f, 134.0f}, {56.0f, 90.0f}}) {
        TextRect().GetComponent<eng::MeshText>()->SetEnabled(false);  // the test sets the height itself
        TextRect().SetSizeDelta({TextRect().SizeDelta().x, textHeight});
        StepFrames(1);
        ExpectVectorNear(Bg().SizeDelta(), {440, bgHeight});
    }
}

TEST_F(UIPlotDialogScriptTest, ALongerTextGrowsTheBackgroundThroughItsLayout) {
    // 40 characters at 24 (12 each) in a text 400 wide: two lines of 30, each line 30 high.
    script_->ShowText(std::string(40, 'x'));
    // Typing is over well before this: a 0.3 s pause and 30 steps at 60 a second end at about 0.8
    // s. The further frames let the new text height reach the background.
    StepUntilTime(1.5f);
    StepFrames(2);
    ExpectVectorNear(TextRect().Size(), {400, 60});
    ExpectVectorNear(Bg().SizeDelta(), {440, 94});
}

TEST_F(UIPlotDialogScriptTest, ATextIsTypedOutInThirtyStepsAfterAPause) {
    const std::string text(60, 'a');
    script_->ShowText(text);
    std::vector<std::size_t> lengths;
    for (int frame = 0; frame < 60; ++frame) {
        StepFrames(1);
        lengths.push_back(Text().size());
    }
    // 0.3 s at 60 frames a second: nothing in the first 17 frames. The frame the pause ends in takes two steps
    // (one as the pause ends, one at the end of that frame), every later frame one: 2 more characters each.
    const auto first = std::find_if(lengths.begin(), lengths.end(), [](std::size_t n) { return n > 0; });
    ASSERT_NE(first, lengths.end());
    EXPECT_NEAR(double(first - lengths.begin()), 17, 1);
    EXPECT_EQ(*first, 4u);
    for (auto at = first; at + 1 != lengths.end() && *at < 60; ++at) EXPECT_EQ(*(at + 1) - *at, 2u);
    // The first visible frame shows 4 characters, so the other 56 need 56 / 2 = 28 frames.
    EXPECT_EQ(std::find(lengths.begin(), lengths.end(), 60u) - first, 28) << "complete at the 30th step";
}

TEST_F(UIPlotDialogScriptTest, ShortTextsRevealACharacterEveryFewFramesAndWholeCharactersOnly) {
    script_->ShowText("你好世界");  // 4 characters: one every 7.5 steps
    std::vector<std::string> seen;
    for (int frame = 0; frame < 60; ++frame) {
        // Records a text when it differs from the last one. These characters take three bytes each
        // in UTF-8, so a cut inside one would appear as an extra entry.
        StepFrames(1);
        if (seen.empty() || seen.back() != Text()) seen.push_back(Text());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"", "你", "你好", "你好世", "你好世界"}));
}

TEST_F(UIPlotDialogScriptTest, OfTwoTextsTheLaterWinsOnceBothHaveFinished) {
    script_->ShowText(std::string(30, 'a'));
    // Five frames are still within the first text's pause, so the second is queued before anything
    // is typed. It also ends five frames later and so has the last word.
    StepFrames(5);
    script_->ShowText(std::string(30, 'b'));
    StepFrames(80);
    EXPECT_EQ(Text(), std::string(30, 'b'));
    script_->ShowText("");
    StepFrames(40);
    EXPECT_EQ(Text(), std::string(30, 'b')) << "an empty text has nothing to type";
}

TEST_F(UIPlotDialogScriptTest, TheBubbleOpensSideways) {
    script_->ShowBgAnim();
    EXPECT_FLOAT_EQ(bubble_->GetTransform().LocalScale().x, 0);
    StepUntilTime(0.2f);
    const float half = bubble_->GetTransform().LocalScale().x;
    EXPECT_GT(half, 0);
    EXPECT_LT(half, 1);
    StepUntilTime(0.45f);
    ExpectVectorNear(bubble_->GetTransform().LocalScale(), {1, 1, 1});
}

}  // namespace
}  // namespace thimbra::test
