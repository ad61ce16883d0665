/*
 * Drives a scroll view through its setters, drags, stepped frames, a linked scrollbar and pointer
 * events, and checks where the content comes to rest. The fixture builds a fresh view with one
 * content child and collects the vertical part of each position event, so a test can tell how
 * often the event fired. Two scales run against each other: the normalized position falls from 1
 * at the top to 0 at the bottom, while the content's anchored y grows from 0 to 800. Setters and
 * drags act at once; gliding and picking up a layout change need frames.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UiEvents.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/World.h"

namespace thimbra::test {
namespace {

using eng::RectTransform;
using eng::ScrollRect;

// A 200 × 200 viewport over a list 1000 high whose top starts at the viewport's top: 800 of it is hidden.
class ScrollRectTest : public World {
protected:
    void SetUp() override {
        eng::SceneObject& view = Spawn("Scroll View");
        RectTransform::Of(view).SetSizeDelta({200, 200});
        scroll_ = &view.AddComponent<ScrollRect>();
        scroll_->SetHorizontal(false);
        content_ = &RectTransform::Of(Spawn("Content", &view.GetTransform()));
        // Both anchors lie on the view's top edge and span its width, and the pivot is the
        // content's own top. So the anchored y is how far the content has been pushed up, and a
        // size delta of (0, 1000) means as wide as the view and 1000 high.
        content_->SetAnchorMin({0, 1});
        content_->SetAnchorMax({1, 1});
        content_->SetPivot({0.5f, 1});
        content_->SetSizeDelta({0, 1000});
        content_->SetAnchoredPosition({0, 0});
        scroll_->SetContentPath("Content");
        // Added last, so that nothing raised during the setup lands in positions_.
        scroll_->onValueChanged.AddListener([this](eng::Vector2 position) { positions_.push_back(position.y); });
    }

    ScrollRect* scroll_ = nullptr;
    RectTransform* content_ = nullptr;
    std::vector<float> positions_;
};

TEST_F(ScrollRectTest, NormalizedPositionIsWhereTheViewStandsOverTheContent) {
    EXPECT_FLOAT_EQ(scroll_->VerticalNormalizedPosition(), 1);  // at the top
    scroll_->SetVerticalNormalizedPosition(0);
    ExpectVectorNear(content_->AnchoredPosition(), {0, 800});
    // A quarter of the hidden 800 is still below the view: (1 - 0.25) · 800 = 600.
    scroll_->SetVerticalNormalizedPosition(0.25f);
    ExpectVectorNear(content_->AnchoredPosition(), {0, 600});
    EXPECT_FLOAT_EQ(scroll_->VerticalNormalizedPosition(), 0.25f);
    // Content no wider than the view has nothing to scroll across.
    EXPECT_FLOAT_EQ(scroll_->HorizontalNormalizedPosition(), 0);
    // One event for each of the two sets; reading the position raises none.
    EXPECT_EQ(positions_, (std::vector<float>{0, 0.25f}));
}

TEST_F(ScrollRectTest, ClampedDragsStopAtTheContentsEdges) {
    scroll_->BeginDrag({0, 0});
    scroll_->Drag({40, -50});  // past the top edge, and sideways on a vertical list
    ExpectVectorNear(content_->AnchoredPosition(), {0, 0});
    // Drag takes the pointer's place, not a step, and measures it from BeginDrag. The overshoot of
    // the drag before leaves no trace: the content stands at 300, which reads as 1 - 300 / 800 =
    // 0.625.
    scroll_->Drag({0, 300});
    ExpectVectorNear(content_->AnchoredPosition(), {0, 300});
    EXPECT_FLOAT_EQ(scroll_->VerticalNormalizedPosition(), 0.625f);
    scroll_->Drag({0, 5000});
    ExpectVectorNear(content_->AnchoredPosition(), {0, 800});
    scroll_->EndDrag();

    // The content is still at 800 from the clamped drag, so 100 more takes it to 900, beyond the
    // edge that held it before.
    scroll_->SetMovementType(ScrollRect::MovementType::Unrestricted);
    scroll_->BeginDrag({0, 0});
    scroll_->Drag({0, 100});
    ExpectVectorNear(content_->AnchoredPosition(), {0, 900});
}

TEST_F(ScrollRectTest, AReleasedDragGlidesOnAndStopsAtTheEdge) {
    const float dt = 1.0f / 60;
    scroll_->BeginDrag({0, 0});
    // The frames before and after the drag give the velocity its time base: 100 units in 1/60 s
    // make 6000 units per second.
    StepFrames(1, dt);
    scroll_->Drag({0, 100});
    StepFrames(1, dt);
    EXPECT_NEAR(scroll_->Velocity().y, 100 / dt, 1e-2f);
    scroll_->EndDrag();

    StepFrames(1, dt);
    // One frame at the release speed, then slower.
    ExpectVectorNear(content_->AnchoredPosition(), {0, 200}, 1e-2f);
    EXPECT_LT(scroll_->Velocity().y, 100 / dt);
    EXPECT_GT(scroll_->Velocity().y, 0);

    // Two seconds of frames are enough to cover the 600 units left. Reaching the edge must also
    // clear the velocity, not just hold the content there.
    StepFrames(120, dt);
    EXPECT_EQ(scroll_->Velocity(), eng::Vector2::Zero());
    ExpectVectorNear(content_->AnchoredPosition(), {0, 800});
    EXPECT_FLOAT_EQ(positions_.back(), 0);
}

TEST_F(ScrollRectTest, WithoutInertiaTheContentStopsOnRelease) {
    scroll_->SetInertia(false);
    scroll_->BeginDrag({0, 0});
    // The same frames as in the gliding test, so a speed could be measured here too; with inertia
    // off it must not carry the content past 100.
    StepFrames(1);
    scroll_->Drag({0, 100});
    StepFrames(1);
    scroll_->EndDrag();
    StepFrames(10);
    ExpectVectorNear(content_->AnchoredPosition(), {0, 100});
}

TEST_F(ScrollRectTest, AScrollbarMovesTheContentAndFollowsItBack) {
    eng::Scrollbar& bar = Spawn("Scrollbar", &scroll_->GetTransform()).AddComponent<eng::Scrollbar>();
    // With this direction the bar's value is 1 at the top, the same way round as the normalized
    // position.
    bar.SetDirection(eng::Scrollbar::Direction::BottomToTop);
    std::vector<float> barValues;
    bar.onValueChanged.AddListener([&barValues](float value) { barValues.push_back(value); });
    scroll_->SetVerticalScrollbarPath("Scrollbar");
    ASSERT_EQ(scroll_->VerticalScrollbar(), &bar);

    bar.SetValue(0.25f);  // three quarters of the way down
    ExpectVectorNear(content_->AnchoredPosition(), {0, 600});
    EXPECT_FLOAT_EQ(bar.Value(), 0.25f) << "the bar keeps the value it was given";
    // A single event shows that the bar and the view don't set each other off in a loop.
    EXPECT_EQ(positions_, (std::vector<float>{0.25f}));

    // A drag moves the content, and the bar follows without raising its event.
    scroll_->BeginDrag({0, 0});
    // The pointer goes 200 down, so the content goes from 600 to 400 and the bar to 1 - 400 / 800
    // = 0.5.
    scroll_->Drag({-10, -200});
    EXPECT_FLOAT_EQ(bar.Value(), 0.5f);
    EXPECT_FLOAT_EQ(bar.Size(), 0.2f);  // 200 of 1000 in view
    EXPECT_EQ(barValues, (std::vector<float>{0.25f}));

    // A layout change moves it too: picked up in the late step.
    content_->SetAnchoredPosition({0, 0});
    StepFrames(1);
    EXPECT_FLOAT_EQ(bar.Value(), 1);
    bar.SetValue(-3);
    EXPECT_FLOAT_EQ(bar.Value(), 0) << "the near end is 0 at least";
    ExpectVectorNear(content_->AnchoredPosition(), {0, 800});
}

// Hears the drags of its object, as the level carousel does beside the scroll view.
struct DragRecorder : eng::Component, eng::DragHandler {
    void OnBeginDrag(const eng::PointerEvent& event) override { log.push_back("begin " + std::to_string(int(event.position.y))); }
    void OnDrag(const eng::PointerEvent& event) override { log.push_back("drag " + std::to_string(int(event.position.y))); }
    void OnEndDrag(const eng::PointerEvent& event) override {
        // Logs the whole way from release back to press, so a drag up from 10 to 130 gives 10 -
        // 130 = -120.
        log.push_back("end " + std::to_string(int(event.pressPosition.y - event.position.y)));
    }
    std::vector<std::string> log;
};

TEST_F(ScrollRectTest, DragEventsReachEveryHandlerOfTheFirstObjectUpThatHasOne) {
    // Placed on the same object as the scroll view, so one event has two handlers to reach.
    DragRecorder& recorder = scroll_->Owner().AddComponent<DragRecorder>();
    eng::SceneObject& item = Spawn("item", &content_->GetTransform());
    // Neither the item nor the content has a drag handler, so the search climbs to the view.
    eng::SceneObject* target = eng::UiEvents::FindDragTarget(item);
    ASSERT_EQ(target, &scroll_->Owner());
    // The view sits at the world origin: with no camera, screen points are its world points.
    eng::PointerEvent event{0, {0, 10}, {0, 10}, {}, nullptr};
    eng::UiEvents::BeginDrag(*target, event);
    event.position = {0, 130};
    eng::UiEvents::Drag(*target, event);
    eng::UiEvents::EndDrag(*target, event);
    ExpectVectorNear(content_->AnchoredPosition(), {0, 120});
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"begin 10", "drag 130", "end -120"}));
    EXPECT_FALSE(scroll_->IsDragging());
    // Both handlers on the view are switched off, so the search finds nobody to hear the drag.
    recorder.SetEnabled(false);
    scroll_->SetEnabled(false);
    EXPECT_EQ(eng::UiEvents::FindDragTarget(item), nullptr) << "disabled handlers hear nothing";
}

}  // namespace
}  // namespace thimbra::test
