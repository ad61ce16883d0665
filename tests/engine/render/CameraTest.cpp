/*
 * Checks the camera's conversions between world, viewport and screen space, its rays and the
 * settings behind them, against points worked out by hand. The fixture is built anew for every
 * test: it sizes the screen, then sets the lens of a camera on a spawned object, and a test
 * changes a setting or the pose and converts points again. Viewport coordinates run from 0 to 1
 * from the bottom left and screen coordinates are pixels; in both, z carries the depth along the
 * view in world units.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "tests/support/World.h"

namespace {

using eng::Camera;
using eng::Vector3;

// The tolerance is absolute and the same for every space: 1e-3 is a thousandth of a pixel on the
// screen, but about two pixels of a 1920 wide viewport.
void ExpectNear(Vector3 actual, Vector3 expected, float eps = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, eps) << "x";
    EXPECT_NEAR(actual.y, expected.y, eps) << "y";
    EXPECT_NEAR(actual.z, expected.z, eps) << "z";
}

// A 1920 x 1080 screen (aspect 16/9) and a camera at the origin looking along +z, 90 degrees vertically.
class CameraTest : public thimbra::test::World {
protected:
    static constexpr float kAspect = 16.0f / 9.0f;

    CameraTest() {
        GetEngine().GetScreen().SetResolution(1920, 1080, true);
        camera_.SetFieldOfView(90);
        camera_.SetNearClipPlane(0.5f);
        camera_.SetFarClipPlane(100);
    }

    // Must stay above camera_: members are initialised in the order they are declared, and camera_
    // is added to this object. Both exist before the constructor's body sets the screen size, so
    // the aspect has to follow the screen's present size.
    eng::SceneObject& object_ = Spawn("camera");
    Camera& camera_ = object_.AddComponent<Camera>();
};

TEST_F(CameraTest, APointStraightAheadLandsAtTheScreenCentre) {
    ExpectNear(camera_.WorldToScreenPoint({0, 0, 10}), {960, 540, 10});
    ExpectNear(camera_.WorldToViewportPoint({0, 0, 3}), {0.5f, 0.5f, 3});
    EXPECT_FLOAT_EQ(camera_.Aspect(), kAspect);
}

TEST_F(CameraTest, TheNearPlaneCornersAreTheViewportCorners) {
    // With 90 degrees the near plane's half height equals its distance.
    const float n = 0.5f;
    ExpectNear(camera_.WorldToViewportPoint({-n * kAspect, -n, n}), {0, 0, n});
    ExpectNear(camera_.WorldToViewportPoint({n * kAspect, n, n}), {1, 1, n});
    ExpectNear(camera_.WorldToScreenPoint({n * kAspect, -n, n}), {1920, 0, n});
    // The way back: the top left corner at depth 0.5 is x = -0.5 * 16/9 = -0.889, y = 0.5.
    ExpectNear(camera_.ViewportToWorldPoint({0, 1, n}), {-n * kAspect, n, n});
}

TEST_F(CameraTest, HandComputedOffCentrePoint) {
    // x = 5 at depth 10 spans 5 / (10 * 16/9) = 0.28125 of the half width.
    ExpectNear(camera_.WorldToScreenPoint({5, 0, 10}), {960 + 0.28125f * 960, 540, 10});
}

TEST_F(CameraTest, TheCameraPoseMovesTheView) {
    object_.GetTransform().SetPosition({0, 2, -10});
    object_.GetTransform().SetRotation(eng::Quaternion::FromEuler({0, 90, 0}));  // now looking along +x
    ExpectNear(camera_.WorldToScreenPoint({10, 2, -10}), {960, 540, 10});
    // Right of the camera is -z in the world; up stays up.
    const Vector3 rightUp = camera_.WorldToViewportPoint({10, 2 + 5, -10 - 5 * kAspect});
    // At depth 10 the half height is 10 and the half width 10 * 16/9, so both offsets are half of
    // their half extent: 0.5 + 0.5 * 0.5 = 0.75.
    ExpectNear(rightUp, {0.75f, 0.75f, 10});
}

TEST_F(CameraTest, ScreenAndWorldRoundTrip) {
    object_.GetTransform().SetPosition({3, 4, -5});
    object_.GetTransform().SetRotation(eng::Quaternion::FromEuler({20, -35, 5}));
    const Vector3 points[] = {{0, 0, 0}, {3, 4, 20}, {-7, 1, 12}, {10, -3, 40}};
    for (bool orthographic : {false, true}) {
        camera_.SetOrthographic(orthographic);
        for (const Vector3& world : points) {
            const Vector3 screen = camera_.WorldToScreenPoint(world);
            // The depth in screen.z makes the way back unique, as x and y alone name a whole line
            // of points. The tolerance is twice the default because the rounding of two
            // conversions adds up.
            ExpectNear(camera_.ScreenToWorldPoint(screen), world, 2e-3f);
            ExpectNear(camera_.ViewportToWorldPoint(camera_.WorldToViewportPoint(world)), world, 2e-3f);
        }
    }
}

TEST_F(CameraTest, OrthographicSizeIsHalfTheViewHeight) {
    camera_.SetOrthographic(true);
    camera_.SetOrthographicSize(5);
    ExpectNear(camera_.WorldToViewportPoint({5 * kAspect, 5, 3}), {1, 1, 3});
    // Depth 30 does not shrink the offset: -2.5 of a half height of 5 gives 0.5 - 0.25 = 0.25.
    ExpectNear(camera_.WorldToViewportPoint({0, -2.5f, 30}), {0.5f, 0.25f, 30});
}

TEST_F(CameraTest, APointBehindTheCameraProjectsMirroredWithNegativeDepth) {
    // Dividing by the negative depth flips the signs: x = 0.5 + 0.5 * 2 / (-4 * 16/9) = 0.36 and y
    // = 0.5 + 0.5 * 1 / -4 = 0.375.
    const Vector3 viewport = camera_.WorldToViewportPoint({2, 1, -4});
    EXPECT_NEAR(viewport.z, -4, 1e-4f);
    EXPECT_LT(viewport.x, 0.5f);  // mirrored: a point to the right lands left of the centre
    EXPECT_LT(viewport.y, 0.5f);
    ExpectNear(camera_.WorldToViewportPoint({0, 0, 0}), {0.5f, 0.5f, 0});  // on the eye plane: finite
}

TEST_F(CameraTest, RaysStartOnTheNearPlane) {
    const eng::CameraRay centre = camera_.ScreenPointToRay({960, 540, 0});
    // The ray starts at depth 0.5, the near plane, although the point passed in has z = 0.
    ExpectNear(centre.origin, {0, 0, 0.5f});
    ExpectNear(centre.direction, {0, 0, 1});
    const eng::CameraRay corner = camera_.ViewportPointToRay({1, 1, 0});
    ExpectNear(corner.direction, Vector3{kAspect, 1, 1}.Normalized());
}

TEST_F(CameraTest, AViewportRectAndAnExplicitAspect) {
    camera_.SetViewportRect({0.5f, 0, 0.5f, 1});  // the right half of the screen
    EXPECT_FLOAT_EQ(camera_.Aspect(), 960.0f / 1080.0f);
    // The centre of the right half is 960 + 960 / 2 = 1440: screen points count from the screen's
    // corner, not from the viewport's.
    ExpectNear(camera_.WorldToScreenPoint({0, 0, 10}), {1440, 540, 10});
    camera_.SetAspect(2);
    EXPECT_FLOAT_EQ(camera_.Aspect(), 2);
    // An explicit aspect holds until this call, which goes back to the one derived from the
    // viewport rect.
    camera_.ResetAspect();
    EXPECT_FLOAT_EQ(camera_.Aspect(), 960.0f / 1080.0f);
}

// A script's 0/0 would break the projection's contract and end the process; it leaves the setting as it was.
TEST_F(CameraTest, ANaNSettingIsIgnored) {
    const float nan = std::nanf("");
    camera_.SetFieldOfView(nan);
    camera_.SetNearClipPlane(nan);
    camera_.SetFarClipPlane(nan);
    // Exact comparison works here, since 90, 0.5 and 100 have exact float values.
    EXPECT_EQ(camera_.FieldOfView(), 90);
    EXPECT_EQ(camera_.NearClipPlane(), 0.5f);
    EXPECT_EQ(camera_.FarClipPlane(), 100);
    ExpectNear(camera_.WorldToScreenPoint({0, 0, 10}), {960, 540, 10});
}

TEST_F(CameraTest, CullingMaskByLayer) {
    camera_.SetCullingMask((1u << 5) | (1u << 12));
    EXPECT_TRUE(camera_.DrawsLayer(12));
    EXPECT_FALSE(camera_.DrawsLayer(0));
    // Layer 40 is past the last bit of a 32-bit mask, where a plain shift of 1u would be
    // undefined; the answer has to be a plain no.
    EXPECT_FALSE(camera_.DrawsLayer(40));
}

TEST_F(CameraTest, MainIsTheEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::Main(), nullptr);
    auto& ui = Spawn("ui");
    ui.SetTag("GuiCamera");
    ui.AddComponent<Camera>();
    auto& off = Spawn("off");
    off.SetTag(Camera::kMainCameraTag);
    off.AddComponent<Camera>().SetEnabled(false);
    // Three cameras exist and none qualifies: the fixture's has no main tag yet, "ui" has another
    // tag, and "off" has the right tag but is disabled.
    EXPECT_EQ(Camera::Main(), nullptr);
    object_.SetTag(Camera::kMainCameraTag);
    EXPECT_EQ(Camera::Main(), &camera_);
    // Deactivating the object is enough, though the camera component itself stays enabled.
    object_.SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

}  // namespace
