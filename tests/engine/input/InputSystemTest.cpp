/*
 * Drives the touch input of the engine frame by frame: a test feeds presses, moves and releases by
 * finger id, steps frames, then reads the touches and taps of the frame just run. Fed input is not
 * visible until a frame has run, so every check comes after a step. Two boxes carry tap listeners
 * that write to a shared list, which tells a tap that reached an object from a tap that was only
 * seen on the screen. Screen positions are computed from the boxes through the camera, so the
 * tests do not depend on a screen size for them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/input/Tappable.h"
#include "engine/render/Camera.h"
#include "tests/engine/physics/PhysicsTestWorld.h"

namespace thimbra::test {
namespace {

using eng::TouchPhase;
using eng::Vector2;

// An eighth of a second is exact in binary, so held times such as 4 × 0.125 = 0.5 carry no
// rounding error.
constexpr float kFrame = 0.125f;

// A main camera at z = -10 looking along +z over two boxes: "left" (layer 3) and "right" (layer 4).
class InputSystemTest : public PhysicsTestWorld {
protected:
    InputSystemTest() {
        eng::SceneObject& eye = Spawn("camera");
        eye.SetTag(eng::Camera::kMainCameraTag);
        eye.GetTransform().SetPosition({0, 0, -10});
        camera_ = &eye.AddComponent<eng::Camera>();
        left_ = &AddBox("left", {-2, 0, 0}, {1, 1, 1}, 3).Owner();
        right_ = &AddBox("right", {2, 0, 0}, {1, 1, 1}, 4).Owner();
        left_->AddComponent<eng::Tappable>().onTap.AddListener([this](const eng::Touch&) { tapped_.push_back("left"); });
        right_->AddComponent<eng::Tappable>().onTap.AddListener([this](const eng::Touch&) { tapped_.push_back("right"); });
    }

    eng::InputSystem& Input() { return eng::InputSystem::Of(GetEngine()); }
    void Frame(int n = 1) { StepFrames(n, kFrame); }
    Vector2 ScreenOf(const eng::SceneObject& object) {
        const eng::Vector3 point = camera_->WorldToScreenPoint(object.GetTransform().Position());
        return {point.x, point.y};
    }
    const eng::Touch& Only() {
        EXPECT_EQ(Input().Touches().size(), 1u);
        return Input().Touches()[0];
    }

    eng::Camera* camera_ = nullptr;
    eng::SceneObject* left_ = nullptr;
    eng::SceneObject* right_ = nullptr;
    std::vector<std::string> tapped_;
    // A screen point over neither box, for presses that must start on nothing.
    const Vector2 nowhere_{100, 100};
};

TEST_F(InputSystemTest, ATouchGoesThroughItsPhasesOneFrameEach) {
    Input().Press(1, {100, 100});
    EXPECT_TRUE(Input().Touches().empty());  // fed input waits for the next frame
    Frame();
    EXPECT_EQ(Only().phase, TouchPhase::Began);
    Frame();
    EXPECT_EQ(Only().phase, TouchPhase::Stationary);
    // Two moves before one frame are merged: the delta is 108 - 100 = 8, the way since the last
    // frame, not the last step of 4.
    Input().MoveTo(1, {104, 100});
    Input().MoveTo(1, {108, 100});
    Frame();
    EXPECT_EQ(Only().phase, TouchPhase::Moved);
    EXPECT_EQ(Only().deltaPosition, (Vector2{8, 0}));
    EXPECT_FALSE(Only().dragging);  // within the 10 pixels of a tap
    // Now 30 pixels from the press at 100, which makes it a drag. The start flag holds for one
    // frame, while dragging stays set even when the finger rests.
    Input().MoveTo(1, {130, 100});
    Frame();
    EXPECT_TRUE(Only().dragging);
    EXPECT_TRUE(Only().dragBegan);
    Frame();
    EXPECT_TRUE(Only().dragging);
    EXPECT_FALSE(Only().dragBegan);
    EXPECT_EQ(Only().deltaPosition, (Vector2{0, 0}));
    Input().Release(1);
    Frame();
    EXPECT_EQ(Only().phase, TouchPhase::Ended);
    EXPECT_TRUE(Input().Taps().empty());  // it dragged
    // An ended touch stays in the list for the frame that reports it and is gone in the next.
    Frame();
    EXPECT_TRUE(Input().Touches().empty());
}

TEST_F(InputSystemTest, APressAndReleaseBetweenTwoFramesIsStillSeenAndIsATap) {
    // Both events wait together, yet they are spread over two frames so that game code sees the
    // touch begin before it ends.
    Input().Press(7, {50, 60});
    Input().Release(7);
    Frame();
    EXPECT_EQ(Only().phase, TouchPhase::Began);
    EXPECT_TRUE(Input().Taps().empty());
    Frame();
    EXPECT_EQ(Only().phase, TouchPhase::Ended);
    ASSERT_EQ(Input().Taps().size(), 1u);
    EXPECT_EQ(Input().Taps()[0].fingerId, 7);
    EXPECT_EQ(Input().Taps()[0].position, (Vector2{50, 60}));
    // Time is counted between the frames that report Began and Ended, hence one frame, although
    // both events were fed at once.
    EXPECT_FLOAT_EQ(Input().Taps()[0].duration, kFrame);
    Frame();
    EXPECT_TRUE(Input().Taps().empty());
}

TEST_F(InputSystemTest, OnlyShortTouchesAreTapsAndFingersAreIndependent) {
    Input().Press(1, {10, 10});
    Input().Press(2, {500, 500});
    // Finger 1 begins in frame 1 and ends in frame 5: 4 × 0.125 = 0.5 s, still a tap. Finger 2
    // ends in frame 6 after 5 × 0.125 = 0.625 s, which is too long.
    Frame(4);
    Input().Release(1);  // ends in the next frame: held for 0.5 s
    Frame();
    ASSERT_EQ(Input().Taps().size(), 1u);
    EXPECT_EQ(Input().Taps()[0].fingerId, 1);
    ASSERT_NE(Input().FindTouch(2), nullptr);
    EXPECT_EQ(Input().FindTouch(2)->phase, TouchPhase::Stationary);
    Input().Release(2);  // held for 0.625 s
    Frame();
    EXPECT_TRUE(Input().Taps().empty());
    EXPECT_EQ(Input().FindTouch(2)->phase, TouchPhase::Ended);
}

TEST_F(InputSystemTest, ACanceledTouchIsNoTap) {
    Input().Press(1, {10, 10});
    Frame();
    Input().Cancel(1);
    Frame();
    EXPECT_EQ(Only().phase, TouchPhase::Canceled);
    EXPECT_TRUE(Input().Taps().empty());
}

TEST_F(InputSystemTest, APressAndReleaseOnTheSameColliderTapsIt) {
    Input().Press(1, ScreenOf(*left_));
    Frame();
    EXPECT_EQ(Only().pressedCollider.Get(), left_->GetComponent<eng::Collider>());
    Input().Release(1);
    Frame();
    EXPECT_EQ(tapped_, std::vector<std::string>{"left"});
    ASSERT_EQ(Input().Taps().size(), 1u);
    EXPECT_EQ(Input().Taps()[0].collider.Get(), left_->GetComponent<eng::Collider>());

    // Pressed on one box and released on the other or on nothing: neither is tapped.
    tapped_.clear();
    // Finger 1 starts on the left box and ends on the right one; finger 2 starts on nothing and
    // ends on the right one. Both run in the same frames, so neither release may borrow the other
    // finger's pressed collider.
    Input().Press(1, ScreenOf(*left_));
    Input().MoveTo(1, ScreenOf(*right_));
    Input().Release(1);
    Input().Press(2, nowhere_);
    Input().MoveTo(2, ScreenOf(*right_));
    Frame(2);
    Input().Release(2);
    Frame();
    EXPECT_TRUE(tapped_.empty());

    // A long press and a drag on the object still count: press and release are what matter.
    Input().Press(3, ScreenOf(*right_));
    // Eight frames are 1 s, too long for a tap, and the 15 pixels below exceed the 10 allowed. The
    // listener still fires because the finger is lifted on the same box.
    Frame(8);
    Input().MoveTo(3, ScreenOf(*right_) + Vector2{15, 0});
    Input().Release(3);
    Frame();
    EXPECT_EQ(tapped_, std::vector<std::string>{"right"});
    EXPECT_TRUE(Input().Taps().empty());
}

TEST_F(InputSystemTest, WithUiCompatibilityTouchesOverTheInterfaceTapNoCollider) {
    // The interface covers the left half of the screen.
    Input().SetInterfaceHitTest([this](Vector2 point) { return point.x < ScreenOf(*left_).x + 1; });
    // One frame for the press and one for the release, so on return the system shows the frame in
    // which the touch ended.
    const auto tap = [this](const eng::SceneObject& object) {
        Input().Press(1, ScreenOf(object));
        Frame();
        Input().Release(1);
        Frame();
    };
    tap(*left_);
    EXPECT_EQ(tapped_, std::vector<std::string>{"left"}) << "off by default";
    // Changes a copy of the current settings and hands it back, so the other settings keep their
    // values.
    eng::TouchSettings settings = Input().Settings();
    settings.uiCompatibility = true;
    Input().SetSettings(settings);
    tapped_.clear();
    tap(*left_);
    tap(*right_);
    EXPECT_EQ(tapped_, std::vector<std::string>{"right"});
    EXPECT_EQ(Input().Taps().size(), 1u) << "the tap itself is still seen, on no collider";
}

TEST_F(InputSystemTest, TheTapMaskAndTheTapCameraChooseWhatATapCanHit) {
    eng::TouchSettings settings;
    // The mask has one bit for each layer: 1 << 4 is 16, while the left box on layer 3 has bit 8,
    // and 16 & 8 is 0.
    settings.tapLayerMask = 1 << 4;  // only "right"
    Input().SetSettings(settings);
    Input().Press(1, ScreenOf(*left_));
    Input().Release(1);
    Frame(2);
    EXPECT_TRUE(tapped_.empty());

    // A camera looking the other way sees neither box.
    eng::SceneObject& back = Spawn("back camera");
    back.GetTransform().SetPosition({0, 0, -10});
    // Half a turn about y points the view along -z, so the boxes at z = 0 lie behind this camera
    // at z = -10.
    back.GetTransform().SetEulerAngles({0, 180, 0});
    Input().SetTapCamera(&back.AddComponent<eng::Camera>());
    // Drops the layer mask again, so that the camera alone explains why the left box is not hit.
    Input().SetSettings({});
    Input().Press(1, ScreenOf(*left_));
    Input().Release(1);
    Frame(2);
    EXPECT_TRUE(tapped_.empty());
}

TEST_F(InputSystemTest, ATapHandlerMayDestroyWhatItTapped) {
    // A second Tappable on the same object: the fixture's listener still records the tap, and this
    // one destroys the object during the dispatch.
    left_->AddComponent<eng::Tappable>().onTap.AddListener([this](const eng::Touch&) { eng::Destroy(*left_); });
    Input().Press(1, ScreenOf(*left_));
    Input().Release(1);
    // Two frames play the press and the release; the third runs on with the object destroyed. The
    // one collider left is the right box.
    Frame(3);
    EXPECT_EQ(tapped_, std::vector<std::string>{"left"});
    EXPECT_EQ(Physics().ColliderCount(), 1u);
}

}  // namespace
}  // namespace thimbra::test
