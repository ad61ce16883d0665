/*
 * Follows a pointer from the input system through hit testing to the button or scroll view beneath
 * it. The fixture lays out a fixed scene whose canvas has no scaler, so one unit is one pixel and
 * (0, 0) of the canvas centre is pixel (400, 200). Tests either ask directly what lies under a
 * point, or press, move and release with a frame after each step and then look at the click count
 * or the content's position.
 */
#include <gtest/gtest.h>

#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InterfaceInput.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiRaycast.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/World.h"

namespace thimbra::test {
namespace {

using eng::RectTransform;
using eng::Vector2;

// An overlay canvas on an 800 × 400 screen: a button on the left (pixels 50..150 × 150..250) under a panel
// that lets touches through, and a 200 × 200 scroll view on the right (500..700 × 100..300) over a list 1000
// high.
class InterfaceInputTest : public World {
protected:
    void SetUp() override {
        GetEngine().GetScreen().SetResolution(800, 400, true);
        eng::SceneObject& canvasObject = Spawn("Canvas");
        canvasObject.AddComponent<eng::Canvas>();
        canvasObject.AddComponent<eng::InterfaceInput>();
        canvas_ = &canvasObject.GetTransform();
        button_ = &Element("button", {-300, 0}, {100, 100}).Owner().AddComponent<eng::Button>();
        button_->onClick.AddListener([this] { ++clicks_; });
        // Spawned after the button, so it lies on top of it, and at 300 × 300 it covers the button
        // completely. Without the group setting below it would take the button's touches.
        RectTransform& glass = Element("glass", {-300, 0}, {300, 300});
        glass.Owner().AddComponent<eng::CanvasGroup>().SetBlocksRaycasts(false);
        RectTransform& view = Element("view", {200, 0}, {200, 200});
        scroll_ = &view.Owner().AddComponent<eng::ScrollRect>();
        scroll_->SetHorizontal(false);
        content_ = &RectTransform::Of(Spawn("Content", &view.GetTransform()));
        // Anchored along the view's top edge with the pivot at its own top, the content is as wide
        // as the view and hangs 1000 down from it. Scrolling towards the end therefore raises its
        // anchored y from 0.
        content_->SetAnchorMin({0, 1});
        content_->SetAnchorMax({1, 1});
        content_->SetPivot({0.5f, 1});
        content_->SetSizeDelta({0, 1000});
        content_->SetAnchoredPosition({0, 0});
        scroll_->SetContent(content_);
        StepFrames(1);
    }
    RectTransform& Element(const char* name, Vector2 at, Vector2 size, eng::Transform* parent = nullptr) {
        RectTransform& rect = RectTransform::Of(Spawn(name, parent ? parent : canvas_));
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(at);
        // The image is what makes an element hittable; the scroll content is made without one and
        // is passed over.
        rect.Owner().AddComponent<eng::Image>();
        return rect;
    }
    eng::InputSystem& Input() { return eng::InputSystem::Of(GetEngine()); }
    // Press, move and release each get a frame of their own, so the interface sees them as
    // separate phases. The release happens at the last position moved to.
    void Touch(Vector2 from, Vector2 to) {
        Input().Press(1, from);
        StepFrames(1);
        Input().MoveTo(1, to);
        StepFrames(1);
        Input().Release(1);
        StepFrames(1);
    }

    eng::Transform* canvas_ = nullptr;
    eng::Button* button_ = nullptr;
    eng::ScrollRect* scroll_ = nullptr;
    RectTransform* content_ = nullptr;
    int clicks_ = 0;
};

TEST_F(InterfaceInputTest, TheTopElementUnderAPointTakesItUnlessItsGroupLetsTouchesThrough) {
    EXPECT_EQ(eng::UiRaycast::ElementAt(GetEngine(), {100, 200}), &button_->Owner());
    EXPECT_EQ(eng::UiRaycast::ElementAt(GetEngine(), {600, 200}), &scroll_->Owner()) << "the content draws nothing";
    eng::Image& row = content_->Owner().AddComponent<eng::Image>();
    EXPECT_EQ(eng::UiRaycast::ElementAt(GetEngine(), {600, 200}), &content_->Owner()) << "a child is on top";
    row.SetRaycastTarget(false);
    EXPECT_EQ(eng::UiRaycast::ElementAt(GetEngine(), {600, 200}), &scroll_->Owner());
    // At y = 20 the point lies below both the button and the glass, which starts at y = 50.
    EXPECT_EQ(eng::UiRaycast::ElementAt(GetEngine(), {20, 20}), nullptr);
    EXPECT_TRUE(Input().IsOverInterface({100, 200}));
    // x = 300 falls in the gap between the glass, which ends at 250, and the view, which starts at
    // 500.
    EXPECT_FALSE(Input().IsOverInterface({300, 200}));
}

TEST_F(InterfaceInputTest, ATapOnAButtonClicksItAndAPressThatLeavesItDoesNot) {
    // A finger that shifts by a pixel or two and stays on the button still counts as a tap.
    Touch({100, 200}, {102, 201});
    EXPECT_EQ(clicks_, 1);
    Touch({100, 200}, {400, 200});
    EXPECT_EQ(clicks_, 1) << "released elsewhere";
    button_->Owner().SetActive(false);
    Touch({100, 200}, {100, 200});
    EXPECT_EQ(clicks_, 1);
}

TEST_F(InterfaceInputTest, ADragOnAScrollViewMovesItsContent) {
    Input().Press(1, {600, 150});
    StepFrames(1);
    Input().MoveTo(1, {600, 200});  // past the drag threshold
    StepFrames(1);
    EXPECT_TRUE(scroll_->IsDragging());
    Input().MoveTo(1, {600, 270});
    StepFrames(1);
    // The content has moved by the whole way from the press, 270 - 150 = 120, including the 50
    // spent on passing the threshold.
    ExpectVectorNear(content_->AnchoredPosition(), {0, 120}, 1e-2f);
    Input().Release(1);
    StepFrames(1);
    EXPECT_FALSE(scroll_->IsDragging());
    EXPECT_EQ(clicks_, 0);
}

}  // namespace
}  // namespace thimbra::test
