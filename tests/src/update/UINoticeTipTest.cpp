/*
 * Drives the notice dialog through a real instance of its layout and checks what a press does: the
 * button's action runs, the index is recorded, then the dialog hides. The dialog is a single
 * shared instance and its last answer is static, so the fixture clears that answer before each
 * test. Most tests give it a view first, then show a tip and click through the view's own buttons.
 * The coroutine side is covered by a small component that waits for an answer across frames.
 */
#include "src/update/UINoticeTip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "src/base/Logger.h"
#include "tests/src/update/NoticeTipLayout.h"
#include "tests/support/World.h"

namespace thimbra {
namespace {

// Waits for the dialog's answer the way the updater does and notes the index it found.
class Asker : public eng::Component {
public:
    void Ask() {
        // The lambda captures nothing and takes the component as a parameter. Parameters are kept
        // in the coroutine's own frame, while captures would live in the lambda object, which is
        // gone once this statement ends and before the wait is over.
        StartRoutine([](Asker* self) -> eng::Routine {
            co_await UINoticeTip::WaitForResponse();
            self->answers.push_back(UINoticeTip::LastClickIndex);
        }(this));
    }
    std::vector<int> answers;
};

class UINoticeTipTest : public test::World {
protected:
    UINoticeTipTest() {
        eng::RegisterUiComponents();
        Logger::ResetState();
        UINoticeTip::LastClickIndex = UINoticeTip::kNoAnswer;
    }

    eng::SceneObject& MakeLayout() { return test::MakeNoticeTipLayout(); }
    // Keeps the view in the fixture as well, because Element, TextAt, Press and ContainerActive
    // search there. A test that calls them without this helper has to set it first.
    UINoticeTip& TipWithLayout() {
        UINoticeTip& tip = UINoticeTip::Instance();
        view = &MakeLayout();
        tip.SetUIGameObject(view);
        return tip;
    }
    eng::SceneObject& Element(const std::string& path) { return view->GetTransform().Find(path)->Owner(); }
    std::string TextAt(const std::string& path) { return Element(path).GetComponent<eng::Text>()->GetText(); }
    // Passes on what Click returns, so a test can assert that a press was taken, or ignore it
    // where the dialog is already hidden.
    bool Press(int index) {
        return Element(std::string(UINoticeTip::kButtonRootPaths[index]) + "/Button").GetComponent<eng::Button>()->Click();
    }
    bool ContainerActive(int index) { return Element(UINoticeTip::kButtonRootPaths[index]).ActiveSelf(); }

    eng::SceneObject* view = nullptr;
    std::vector<std::string> calls;
};

TEST_F(UINoticeTipTest, ShowsTitleTextAndTheButtonsAskedFor) {
    UINoticeTip& tip = TipWithLayout();
    EXPECT_FALSE(view->ActiveSelf());  // hidden until a tip is shown
    tip.ShowTwoButtonTip("Title", "Body", "Yes", "No", nullptr, nullptr);
    EXPECT_TRUE(tip.IsShowing());
    EXPECT_TRUE(view->ActiveSelf());
    EXPECT_EQ(TextAt(UINoticeTip::kTitlePath), "Title");
    EXPECT_EQ(TextAt(UINoticeTip::kNoticePath), "Body");
    EXPECT_EQ(TextAt("ContentRoot/ButtonOne/Button/m_text"), "Yes");
    EXPECT_EQ(TextAt("ContentRoot/ButtonTwo/Button/m_text"), "No");
    EXPECT_TRUE(ContainerActive(0));
    EXPECT_TRUE(ContainerActive(1));
    EXPECT_FALSE(ContainerActive(2));
    EXPECT_EQ(UINoticeTip::LastClickIndex, UINoticeTip::kNoAnswer);
    EXPECT_FALSE(tip.isDone());
}

TEST_F(UINoticeTipTest, PressRunsTheActionThenRecordsTheIndexAndHides) {
    UINoticeTip& tip = TipWithLayout();
    // The second action writes down what it sees while it runs. "second:-1:1" means no answer was
    // recorded yet and the tip was still showing.
    tip.ShowTwoButtonTip("t", "c", "a", "b", [&] { calls.push_back("first"); },
                         [&] {
                             // The action runs before the index is recorded and the dialog hidden.
                             calls.push_back("second:" + std::to_string(UINoticeTip::LastClickIndex) + ":" +
                                             std::to_string(UINoticeTip::Instance().IsShowing()));
                         });
    ASSERT_TRUE(Press(1));
    EXPECT_EQ(calls, std::vector<std::string>{"second:-1:1"});
    EXPECT_EQ(UINoticeTip::LastClickIndex, 1);
    EXPECT_FALSE(tip.IsShowing());
    EXPECT_FALSE(view->ActiveSelf());
    EXPECT_TRUE(tip.isDone());
    // The actions are gone with the tip: a second press does nothing.
    Press(0);
    // Still the one entry from the second button; "first" was never added.
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(UINoticeTipTest, ANullActionStillRecordsAndHides) {
    UINoticeTip& tip = TipWithLayout();
    tip.ShowThreeButtonTip("t", "c", "a", "b", "c", nullptr, nullptr, nullptr);
    EXPECT_TRUE(ContainerActive(2));
    ASSERT_TRUE(Press(2));
    EXPECT_EQ(UINoticeTip::LastClickIndex, 2);
    EXPECT_FALSE(tip.IsShowing());
}

// The inner tip replaces the title, but the outer press then still records index 0 and hides the
// dialog. The inner tip is therefore never left open, and a follow-up tip has to be shown after
// the press is over, for example by code resumed from WaitForResponse.
TEST_F(UINoticeTipTest, ATipOpenedByAnActionIsHiddenByThePressThatOpenedIt) {
    UINoticeTip& tip = TipWithLayout();
    tip.ShowOneButtonTip("t", "c", "ok", [&] { tip.ShowOneButtonTip("again", "c", "ok", nullptr); });
    ASSERT_TRUE(Press(0));
    EXPECT_EQ(TextAt(UINoticeTip::kTitlePath), "again");
    EXPECT_EQ(UINoticeTip::LastClickIndex, 0);
    EXPECT_FALSE(tip.IsShowing());
    EXPECT_FALSE(view->ActiveSelf());
}

TEST_F(UINoticeTipTest, WaitForResponseEndsInTheFrameAfterThePress) {
    UINoticeTip& tip = TipWithLayout();
    Asker& asker = Spawn("asker").AddComponent<Asker>();
    tip.ShowOneButtonTip("t", "c", "ok", nullptr);
    asker.Ask();
    StepFrames(3);
    // Three frames without an answer leave the coroutine suspended.
    EXPECT_TRUE(asker.answers.empty());
    Press(0);
    StepFrames(1);
    EXPECT_EQ(asker.answers, std::vector<int>{0});
}

TEST_F(UINoticeTipTest, WithoutAViewOnlyTheErrorIsLoggedAndTheWaitGoesOn) {
    UINoticeTip& tip = UINoticeTip::Instance();
    // Showing a tip must clear this old answer even when there is no view. Otherwise the wait
    // below would end at once with 0, an answer nobody gave to this tip.
    UINoticeTip::LastClickIndex = 0;  // the answer to an earlier tip
    Asker& asker = Spawn("asker").AddComponent<Asker>();
    tip.ShowOneButtonTip("t", "c", "ok", nullptr);
    ASSERT_EQ(Logger::ErrorList().size(), 1u);
    EXPECT_EQ(Logger::ErrorList()[0], "You should set UIGameObject first!");
    EXPECT_FALSE(tip.IsShowing());
    EXPECT_FALSE(tip.isDone());
    asker.Ask();
    StepFrames(2);
    EXPECT_TRUE(asker.answers.empty());

    // A later tip, once there is a view, ends the wait.
    view = &MakeLayout();
    tip.SetUIGameObject(view);
    tip.ShowOneButtonTip("t", "c", "ok", nullptr);
    Press(0);
    StepFrames(1);
    EXPECT_EQ(asker.answers, std::vector<int>{0});
}

TEST_F(UINoticeTipTest, ANewViewTakesTheCurrentStateAndHideKeepsIt) {
    UINoticeTip& tip = TipWithLayout();
    tip.ShowOneButtonTip("t", "c", "ok", nullptr);
    // Hides the view only. The tip still counts as showing, which is why the second view below
    // comes up active.
    tip.HideTip();
    EXPECT_FALSE(view->ActiveSelf());
    EXPECT_TRUE(tip.IsShowing());

    eng::SceneObject& second = MakeLayout();
    tip.SetUIGameObject(&second);
    EXPECT_TRUE(second.ActiveSelf());  // still showing, so the new view is shown
    tip.Dispose();
    StepFrames(1);
    EXPECT_EQ(tip.UIGameObject(), nullptr);
}

TEST_F(UINoticeTipTest, ALayoutWithoutItsElementsIsNamedInTheErrors) {
    UINoticeTip& tip = UINoticeTip::Instance();
    eng::SceneObject& empty = Spawn("broken_tip");
    tip.SetUIGameObject(&empty);
    ASSERT_FALSE(Logger::ErrorList().empty());
    // The first error names both the object and the path it lacks, so a broken layout can be
    // traced from the log.
    EXPECT_NE(Logger::ErrorList()[0].find("'broken_tip' has no Text at 'BgRoot/BgParent/m_WinTitle'"),
              std::string::npos);
    tip.ShowOneButtonTip("t", "c", "ok", nullptr);  // shows what it can, without crashing
    EXPECT_TRUE(tip.IsShowing());
}

}  // namespace
}  // namespace thimbra
