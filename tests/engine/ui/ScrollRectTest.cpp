#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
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
        content_->SetAnchorMin({0, 1});
        content_->SetAnchorMax({1, 1});
        content_->SetPivot({0.5f, 1});
        content_->SetSizeDelta({0, 1000});
        content_->SetAnchoredPosition({0, 0});
        scroll_->SetContentPath("Content");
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
    scroll_->SetVerticalNormalizedPosition(0.25f);
    ExpectVectorNear(content_->AnchoredPosition(), {0, 600});
    EXPECT_FLOAT_EQ(scroll_->VerticalNormalizedPosition(), 0.25f);
    // Content no wider than the view has nothing to scroll across.
    EXPECT_FLOAT_EQ(scroll_->HorizontalNormalizedPosition(), 0);
    EXPECT_EQ(positions_, (std::vector<float>{0, 0.25f}));
}

TEST_F(ScrollRectTest, ClampedDragsStopAtTheContentsEdges) {
    scroll_->BeginDrag({0, 0});
    scroll_->Drag({40, -50});  // past the top edge, and sideways on a vertical list
    ExpectVectorNear(content_->AnchoredPosition(), {0, 0});
    scroll_->Drag({0, 300});
    ExpectVectorNear(content_->AnchoredPosition(), {0, 300});
    EXPECT_FLOAT_EQ(scroll_->VerticalNormalizedPosition(), 0.625f);
    scroll_->Drag({0, 5000});
    ExpectVectorNear(content_->AnchoredPosition(), {0, 800});
    scroll_->EndDrag();

    scroll_->SetMovementType(ScrollRect::MovementType::Unrestricted);
    scroll_->BeginDrag({0, 0});
    scroll_->Drag({0, 100});
    ExpectVectorNear(content_->AnchoredPosition(), {0, 900});
}

TEST_F(ScrollRectTest, AReleasedDragGlidesOnAndStopsAtTheEdge) {
    const float dt = 1.0f / 60;
    scroll_->BeginDrag({0, 0});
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

    StepFrames(120, dt);
    EXPECT_EQ(scroll_->Velocity(), eng::Vector2::Zero());
    ExpectVectorNear(content_->AnchoredPosition(), {0, 800});
    EXPECT_FLOAT_EQ(positions_.back(), 0);
}

TEST_F(ScrollRectTest, WithoutInertiaTheContentStopsOnRelease) {
    scroll_->SetInertia(false);
    scroll_->BeginDrag({0, 0});
    StepFrames(1);
    scroll_->Drag({0, 100});
    StepFrames(1);
    scroll_->EndDrag();
    StepFrames(10);
    ExpectVectorNear(content_->AnchoredPosition(), {0, 100});
}

}  // namespace
}  // namespace thimbra::test
