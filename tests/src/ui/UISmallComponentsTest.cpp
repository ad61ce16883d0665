/*
 * Covers five small UI components, each created on a fresh object in the HUD world. Input, clock
 * and logger are driven directly, and the effect is read from a listener, a marker position, a
 * sprite name or a setting. Touches and sprite changes take effect as frames are stepped, so the
 * frame length passed to StepFrames is part of the expected result. Logger state is shared by the
 * whole process and is cleared in TearDown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/AnimationEventReceivers.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "src/base/Logger.h"
#include "src/ui/FrameSequenceAnim.h"
#include "src/ui/UICompatibility.h"
#include "src/ui/UIFuncNodeScript.h"
#include "src/ui/UIResultAnimEvent.h"
#include "src/ui/UIScreenClickScript.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/src/ui/HudWorld.h"

namespace thimbra::test {
namespace {

// Seconds per frame in the touch test, so that frame counts read as tenths of a second.
constexpr float kFrame = 0.1f;

class UISmallComponentsTest : public HudWorld {
protected:
    eng::InputSystem& Input() { return eng::InputSystem::Of(GetEngine()); }
    void TearDown() override {
        Logger::ResetState();
        HudWorld::TearDown();
    }
};

TEST_F(UISmallComponentsTest, OnlyAShortFirstTouchIsAScreenClick) {
    UIScreenClickScript& screen = Spawn("screen").AddComponent<UIScreenClickScript>();
    int clicks = 0;
    screen.onClick.AddListener([&clicks] { ++clicks; });
    Input().Press(1, {10, 10});
    StepFrames(1, kFrame);
    // With the frame before, the touch lasts 6 * 0.1 = 0.6 s, which is too long; the next one
    // lasts 0.2 s and counts. The limit lies somewhere between the two.
    StepFrames(5, kFrame);  // held 0.6 s
    Input().Release(1);
    StepFrames(1, kFrame);
    EXPECT_EQ(clicks, 0);
    Input().Press(1, {10, 10});
    StepFrames(2, kFrame);  // 0.2 s
    Input().Release(1);
    StepFrames(1, kFrame);
    EXPECT_EQ(clicks, 1) << "raised when it ends";
    // A second finger's short tap while the first is held counts for nothing.
    Input().Press(1, {10, 10});
    StepFrames(1, kFrame);
    Input().Press(2, {50, 50});
    StepFrames(1, kFrame);
    Input().Release(2);
    StepFrames(10, kFrame);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UISmallComponentsTest, MenuMarkersStayWithinTheirLimitsAndBadIndicesAreLogged) {
    eng::SceneObject& menu = Spawn("menu");
    Spawn("gate", &menu.GetTransform()).GetTransform().SetPosition({3, 1, 0});   // (300, 100)
    Spawn("tower", &menu.GetTransform()).GetTransform().SetPosition({-4, 0, 0});  // (-400, 0)
    Spawn("role", &menu.GetTransform()).GetTransform().SetPosition({1, -1, 0});
    UIFuncNodeScript& nodes = [&]() -> UIFuncNodeScript& {
        // The paths are set while the batch is open, and the batch closes when the lambda returns.
        // Its scope is the reason for the lambda; the component itself lives on in menu.
        eng::Engine::CreationBatch batch(GetEngine());
        UIFuncNodeScript& made = menu.AddComponent<UIFuncNodeScript>();
        made.SetNodePaths({"gate", "tower", "missing"});
        made.SetRoleHudNodePath("role");
        return made;
    }();
    eng::RectTransform& marker = eng::RectTransform::Of(Spawn("marker", &hud_->GetTransform()));
    struct Case {
        int index;
        bool unlocked;
        eng::Vector2 expected;
    };
    // Indices count from 1. An unlocked marker is held within 285 of the centre and a locked one
    // within 340: the gate at 300 moves to 285 only when unlocked, and the tower at -400 is held
    // at -340 or -285. The height is left as it is.
    for (const Case c : {Case{1, true, {285, 100}}, Case{1, false, {300, 100}}, Case{2, false, {-340, 0}},
                         Case{2, true, {-285, 0}}}) {
        nodes.SetNodeUIPos(c.index, hud_, &marker, c.unlocked);
        ExpectVectorNear(marker.AnchoredPosition(), c.expected, 1e-2f);
    }
    // Index 3 is in range but its path finds no object, so the marker stays and no error is
    // logged. 0 and 4 fall outside the three paths and log one error each.
    nodes.SetNodeUIPos(3, hud_, &marker, true);  // an anchor that does not exist: nothing
    ExpectVectorNear(marker.AnchoredPosition(), {-285, 0}, 1e-2f);
    EXPECT_TRUE(Logger::ErrorList().empty());
    nodes.SetNodeUIPos(0, hud_, &marker, true);
    nodes.SetNodeUIPos(4, hud_, &marker, true);
    ExpectVectorNear(marker.AnchoredPosition(), {-285, 0}, 1e-2f);
    EXPECT_EQ(Logger::ErrorList(), (std::vector<std::string>(2, "UIFuncNodeScript SetNodeUIPos posIndex is invail!")));
    nodes.SetRoleDialogPos(hud_, &marker);
    ExpectVectorNear(marker.AnchoredPosition(), {100, -100}, 1e-2f);
}

TEST_F(UISmallComponentsTest, ASpriteSequenceLoopsOnRealTimeAlsoWhilePaused) {
    eng::SceneObject& object = Spawn("loading");
    eng::Image& image = object.AddComponent<eng::Image>();
    FrameSequenceAnim& anim = object.AddComponent<FrameSequenceAnim>();
    anim._sprites = {"s0", "s1", "s2"};
    // Game time stands still at scale 0, so the sequence can advance only on unscaled time. Two
    // frames of 0.05 s make 0.1 s per sprite, and the seventh frame is back at s0.
    GetEngine().GetClock().SetTimeScale(0);
    std::vector<std::string> shown;
    for (int frame = 0; frame < 8; ++frame) {
        StepFrames(1, 0.05f);
        shown.push_back(image.SpriteName());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"s0", "s0", "s1", "s1", "s2", "s2", "s0", "s0"}));
    Spawn("empty").AddComponent<FrameSequenceAnim>();  // no image, no sprites: nothing happens
    StepFrames(2, 0.05f);
}

TEST_F(UISmallComponentsTest, TheResultAnimationsMomentsBecomeEvents) {
    eng::SceneObject& object = Spawn("result");
    UIResultAnimEvent& relay = object.AddComponent<UIResultAnimEvent>();
    std::vector<std::string> heard;
    relay.OnPlayProgressEvent.AddListener([&heard] { heard.push_back("progress"); });
    relay.OnAnimOverEvent.AddListener([&heard] { heard.push_back("over"); });
    const auto& receivers = eng::AnimationEventReceivers::Instance();
    // Deliver finds the handler by the name in the event and returns true when the object has one,
    // so a renamed handler would fail here.
    EXPECT_TRUE(receivers.Deliver(object, {0.5f, "OnPlayProgress", "", 0, 0}));
    EXPECT_TRUE(receivers.Deliver(object, {1, "OnAnimOver", "", 0, 0}));
    EXPECT_EQ(heard, (std::vector<std::string>{"progress", "over"}));
}

TEST_F(UISmallComponentsTest, CompatibilityIsTheTouchKitsInterfaceSetting) {
    UICompatibility& compatibility = Spawn("ui").AddComponent<UICompatibility>();
    // Both values are written in turn, so the result does not rest on the setting's default.
    compatibility.SetCompatibility(true);
    EXPECT_TRUE(Input().Settings().uiCompatibility);
    compatibility.SetCompatibility(false);
    EXPECT_FALSE(Input().Settings().uiCompatibility);
}

}  // namespace
}  // namespace thimbra::test
