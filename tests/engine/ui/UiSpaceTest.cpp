#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeAreaFitter.h"
#include "engine/ui/UiSpace.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/World.h"

namespace thimbra::test {
namespace {

using eng::Camera;
using eng::Canvas;
using eng::RectTransform;
using eng::UiSpace;
using eng::Vector2;
using eng::Vector3;

// A 1000 × 500 screen. The world camera stands at (2, 1, -3) turned 90° to the right, so it looks along +x
// with its right along -z: the world point (4, 1.5, -4) lies 2 ahead, 1 right and 0.5 up. Perspective with a
// vertical view of 90° (tan 45° = 1, aspect 2) puts it at viewport (0.5 + 0.5 · 1 / (2 · 2), 0.5 + 0.5 · 0.5 / 2)
// = (0.625, 0.625): pixel (625, 312.5). Orthographic with a half height of 5 (half width 10) puts it at
// (0.5 + 0.5 · 1 / 10, 0.5 + 0.5 · 0.5 / 5) = (0.55, 0.55): pixel (550, 275).
constexpr Vector3 kPoint{4, 1.5f, -4};

enum class WorldView { Perspective, Orthographic };
enum class UiView { Overlay, OrthographicCamera, PerspectiveCamera };

struct ConversionCase {
    WorldView world;
    UiView ui;
    float scaleFactor;
    bool safeArea;
};

class UiSpaceTest : public World, public testing::WithParamInterface<ConversionCase> {
protected:
    void SetUp() override {
        GetEngine().GetScreen().SetResolution(1000, 500, true);
        eng::SceneObject& cameraObject = Spawn("Main Camera");
        cameraObject.SetTag(Camera::kMainCameraTag);
        cameraObject.GetTransform().SetPosition({2, 1, -3});
        cameraObject.GetTransform().SetEulerAngles({0, 90, 0});
        worldCamera_ = &cameraObject.AddComponent<Camera>();
        worldCamera_->SetFieldOfView(90);
        worldCamera_->SetOrthographicSize(5);
    }

    // A canvas drawn as asked, scaled by the factor; its panel covers the canvas or the safe area
    // (100, 0) to (1000, 450), whose centre is the pixel (550, 225).
    RectTransform& MakePanel(UiView view, float scaleFactor, bool safeArea) {
        eng::SceneObject& root = Spawn("UIRoot");
        root.GetTransform().SetPosition({500, -40, 70});  // the interface lives apart from the field
        Canvas* canvasPtr = nullptr;
        eng::SceneObject& canvasObject = Spawn("Canvas", &root.GetTransform());
        if (view != UiView::Overlay) {
            eng::SceneObject& uiCameraObject = Spawn("GuiCamera", &root.GetTransform());
            uiCameraObject.GetTransform().SetLocalEulerAngles({10, -30, 5});
            uiCamera_ = &uiCameraObject.AddComponent<Camera>();
            uiCamera_->SetOrthographic(view == UiView::OrthographicCamera);
            uiCamera_->SetOrthographicSize(3);
            uiCamera_->SetFieldOfView(40);
        }
        eng::CanvasScaler& scaler = canvasObject.AddComponent<eng::CanvasScaler>();
        scaler.SetScaleFactor(scaleFactor);
        canvasPtr = &canvasObject.AddComponent<Canvas>();
        if (view != UiView::Overlay) {
            canvasPtr->SetRenderMode(Canvas::RenderMode::ScreenSpaceCamera);
            canvasPtr->SetPlaneDistance(50);
            canvasPtr->SetWorldCamera(uiCamera_);
        }
        canvas_ = canvasPtr;
        if (safeArea) GetEngine().GetScreen().SetSafeArea({100, 0, 900, 450});
        eng::SceneObject& panel = Spawn("Panel", &canvasObject.GetTransform());
        RectTransform& rect = RectTransform::Of(panel);
        if (safeArea) {
            panel.AddComponent<eng::SafeAreaFitter>();
        } else {
            rect.SetAnchorMin({0, 0});
            rect.SetAnchorMax({1, 1});
            rect.SetSizeDelta({0, 0});
        }
        return rect;
    }

    Camera* worldCamera_ = nullptr;
    Camera* uiCamera_ = nullptr;
    Canvas* canvas_ = nullptr;
};

TEST_P(UiSpaceTest, WorldToScreenToCanvasAgreesWithTheHandComputedProjection) {
    const ConversionCase c = GetParam();
    worldCamera_->SetOrthographic(c.world == WorldView::Orthographic);
    const Vector2 expectedScreen = c.world == WorldView::Perspective ? Vector2{625, 312.5f} : Vector2{550, 275};
    const eng::ScreenPoint screen = UiSpace::WorldToScreenPoint(worldCamera_, kPoint);
    ASSERT_TRUE(screen.inFront);
    ExpectVectorNear(screen.position, expectedScreen);
    EXPECT_NEAR(screen.depth, 2, 1e-4f);

    RectTransform& panel = MakePanel(c.ui, c.scaleFactor, c.safeArea);
    EXPECT_EQ(UiSpace::CameraOf(panel.Owner()), c.ui == UiView::Overlay ? nullptr : uiCamera_);
    const Vector2 panelCentre = c.safeArea ? Vector2{550, 225} : Vector2{500, 250};
    Vector2 local;
    ASSERT_TRUE(UiSpace::ScreenPointToLocalPointInRectangle(panel, screen.position, UiSpace::CameraOf(panel.Owner()), local));
    // Exact to a hundredth of a pixel: the interface stands hundreds of units from the world origin in floats.
    ExpectVectorNear(local, (expectedScreen - panelCentre) / c.scaleFactor, 1e-2f / c.scaleFactor);

    // And back: an element placed there is drawn on that pixel.
    eng::SceneObject& marker = Spawn("marker", &panel.GetTransform());
    RectTransform::Of(marker).SetAnchoredPosition(local);
    const eng::ScreenPoint drawn = UiSpace::WorldToScreenPoint(UiSpace::CameraOf(marker), marker.GetTransform().Position());
    ASSERT_TRUE(drawn.inFront);
    ExpectVectorNear(drawn.position, expectedScreen, 2e-2f);
}

INSTANTIATE_TEST_SUITE_P(
    Views, UiSpaceTest,
    testing::Values(ConversionCase{WorldView::Perspective, UiView::Overlay, 1, false},
                    ConversionCase{WorldView::Orthographic, UiView::Overlay, 2, true},
                    ConversionCase{WorldView::Perspective, UiView::OrthographicCamera, 1, false},
                    ConversionCase{WorldView::Orthographic, UiView::OrthographicCamera, 2, true},
                    ConversionCase{WorldView::Perspective, UiView::PerspectiveCamera, 2, false},
                    ConversionCase{WorldView::Perspective, UiView::PerspectiveCamera, 0.75f, true},
                    ConversionCase{WorldView::Orthographic, UiView::PerspectiveCamera, 1.5f, false}));

class UiSpaceEdgeTest : public UiSpaceTest {};

TEST_F(UiSpaceEdgeTest, APointBehindTheCameraIsReportedNotMirrored) {
    for (const bool orthographic : {false, true}) {
        worldCamera_->SetOrthographic(orthographic);
        // 2 behind, 1 right, 0.5 up: a perspective projection would mirror it to the lower left.
        const eng::ScreenPoint behind = UiSpace::WorldToScreenPoint(worldCamera_, {0, 1.5f, -4});
        EXPECT_FALSE(behind.inFront);
        EXPECT_NEAR(behind.depth, -2, 1e-4f);
        ExpectVectorNear(behind.position, {0, 0});
        // On the eye plane: no place on the screen either.
        EXPECT_FALSE(UiSpace::WorldToScreenPoint(worldCamera_, {2, 1, -8}).inFront);
    }
}

TEST_F(UiSpaceEdgeTest, ACastAlongTheRectanglesPlaneMissesAndLeavesZero) {
    RectTransform& panel = MakePanel(UiView::PerspectiveCamera, 1, false);
    // The panel turned edge-on to the camera: every ray runs along its plane or meets it behind the camera.
    panel.GetTransform().SetRotation(uiCamera_->GetTransform().Rotation() * eng::Quaternion::FromEuler(0, 90, 0));
    Vector2 local{7, 7};
    EXPECT_FALSE(UiSpace::ScreenPointToLocalPointInRectangle(panel, {500, 250}, uiCamera_, local));
    ExpectVectorNear(local, {0, 0});
    EXPECT_FALSE(UiSpace::RectangleContainsScreenPoint(panel, {500, 250}, uiCamera_));
}

TEST_F(UiSpaceEdgeTest, ACameraCanvasFollowsItsCameraAndTheScreen) {
    RectTransform& panel = MakePanel(UiView::OrthographicCamera, 2, false);
    ExpectVectorNear(canvas_->GetComponent<RectTransform>()->Size(), {500, 250});
    // An orthographic view 6 high on 500 pixels: 0.012 world units per pixel, 0.024 per canvas unit.
    EXPECT_NEAR(canvas_->GetTransform().LossyScale().x, 0.024f, 1e-6f);
    uiCamera_->GetTransform().Translate({0, 0, 3});
    GetEngine().GetScreen().SetResolution(800, 600, true);
    StepFrames(1);
    ExpectVectorNear(canvas_->GetComponent<RectTransform>()->Size(), {400, 300});
    EXPECT_TRUE(UiSpace::RectangleContainsScreenPoint(panel, {799, 1}, uiCamera_));
    EXPECT_FALSE(UiSpace::RectangleContainsScreenPoint(panel, {801, 1}, uiCamera_));
}

}  // namespace
}  // namespace thimbra::test
