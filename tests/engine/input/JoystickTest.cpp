/*
 * Checks how a joystick steers a target in each frame: it turns the target to the stick's angle,
 * moves it forward, lets it fall or jump, and can place a follow camera. The target is a small
 * walker that logs the turns and moves it is asked for, so tests can check the requests as well as
 * the resulting position. The stick is set directly, played from a script or held by a touch, and
 * takes effect when a frame is stepped. With the fixture's speed of 4 and frames of a quarter
 * second, a full stick moves the target 1 unit per frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Template.h"
#include "engine/input/InputComponents.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Joystick.h"
#include "engine/input/JoystickTarget.h"
#include "engine/physics/CharacterMover.h"
#include "engine/render/Camera.h"
#include "tests/engine/math/MathTestSupport.h"
#include "tests/engine/physics/PhysicsTestWorld.h"

namespace thimbra::test {
namespace {

using eng::Joystick;
using eng::Vector2;
using eng::Vector3;

constexpr float kFrame = 0.25f;

// A hero as the joystick sees it: turns at once, moves through its capsule mover when it has one, else
// freely but never below the floor plane y = 0; grounded at y <= 0 or when the mover stands on something.
class Walker : public eng::Component, public eng::JoystickTarget {
public:
    // Logs the heading alone, the angle about y, since that is what the tests compare.
    void Rotate(const Vector3& euler) override {
        turns.push_back(euler.y);
        GetTransform().SetRotation(eng::Quaternion::FromEuler(euler));
    }
    std::uint32_t Move(const Vector3& motion) override {
        // Logs the motion as requested, before the floor or a wall shortens it.
        moves.push_back(motion);
        if (mover) return mover->Move(motion);
        Vector3 step = motion;
        const Vector3 position = GetTransform().Position();
        // Cuts the step so that it ends exactly on the floor: from y = 1 a step of -2 becomes -1,
        // and the result 0 counts as grounded.
        if (position.y + step.y < 0) step.y = -position.y;
        GetTransform().SetPosition(position + step);
        return eng::kCollidedNone;
    }
    // The height test comes first and is enough without a mover. A capsule on the floor has its
    // centre above 0, so there the mover has to answer.
    bool IsGrounded() const override { return GetTransform().Position().y <= 0 || (mover && mover->IsGrounded()); }
    // Lies away from the walker's own position on purpose, so the camera test can tell which of
    // the two points is followed.
    Vector3 GetCameraTargetPosition() const override { return GetTransform().Position() + Vector3{1, 5, 0}; }

    // Null for free movement; set by the test that adds a real capsule.
    eng::CharacterMover* mover = nullptr;
    std::vector<float> turns;
    std::vector<Vector3> moves;
};

class JoystickTest : public PhysicsTestWorld {
protected:
    JoystickTest() {
        joystick_.speed = 4;
        joystick_.gravity = 8;
        joystick_.jumpSpeed = 4;
        EXPECT_TRUE(joystick_.SetTarget(&walker_));
    }
    void Frame(int n = 1) { StepFrames(n, kFrame); }
    Vector3 Position() { return walker_.GetTransform().Position(); }

    // Both are spawned before the constructor body runs, which needs them to set the speeds and
    // the target.
    Walker& walker_ = Spawn("hero").AddComponent<Walker>();
    Joystick& joystick_ = Spawn("joystick").AddComponent<Joystick>();
};

TEST_F(JoystickTest, TheStickTurnsTheTargetByItsAngleAndMovesItForward) {
    const struct {
        Vector2 stick;
        float additional;
        // Measured from +z towards +x, so the stick (1, 0) gives 90. The additional rotation is
        // added on top: (0, 1) with 30 gives 30.
        float angle;
    } cases[] = {
        {{0, 1}, 0, 0}, {{1, 0}, 0, 90}, {{0, -1}, 0, 180}, {{-1, 0}, 0, -90}, {{1, 1}, 0, 45}, {{0, 1}, 30, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "stick " << c.stick.x << ", " << c.stick.y);
        // Each case starts at the origin with an empty log, so the position equals one frame's
        // step and the log holds one turn.
        walker_.GetTransform().SetPosition({});
        walker_.turns.clear();
        joystick_.additionalRotation = c.additional;
        joystick_.SetStick(c.stick);
        Frame();
        ASSERT_EQ(walker_.turns.size(), 1u);
        EXPECT_NEAR(walker_.turns[0], c.angle, 1e-4f);
        // Forward after the turn, at speed 4 for a quarter second; a stick longer than 1 counts as 1.
        const float radians = c.angle * eng::kDeg2Rad;
        EXPECT_TRUE(Near(Position(), Vector3{std::sin(radians), 0, std::cos(radians)}, 1e-5f));
    }
}

TEST_F(JoystickTest, TheMoveCurveAndTheFollowOffsetScaleSetTheSpeed) {
    // The eased value is 3 × 0.25² - 2 × 0.25³ = 0.1875 - 0.03125 = 0.15625.
    joystick_.moveCurve = eng::AnimationCurve::EaseInOut(0, 0, 1, 1);  // 0.15625 at a quarter
    joystick_.followOffsetScale = 2;
    joystick_.SetStick({0, 0.25f});
    Frame();
    EXPECT_FLOAT_EQ(Position().z, 4 * 0.15625f * 2 * kFrame);
    // The last move is kept in units per second, here 1.25, while the position changed by a
    // quarter of that, 0.3125.
    EXPECT_TRUE(Near(joystick_.LastMove(), Vector3{0, 0, 4 * 0.15625f * 2}));
    joystick_.ReleaseStick();
    Frame();
    EXPECT_FALSE(joystick_.IsHeld());
    EXPECT_EQ(walker_.moves.size(), 1u);  // released: no turn and no move (grounded: no fall either)
}

TEST_F(JoystickTest, AScriptedJoystickPlaysOneFramePerFrameThenLetsGo) {
    // Each entry is a direction and a magnitude. A zero direction (third) and a zero magnitude
    // (fourth) both let go of the stick but still use up their frame; the sixth frame finds the
    // script at its end.
    joystick_.PlayScript({{{0, 1}, 1}, {{1, 0}, 0.5f}, {{0, 0}, 1}, {{-1, 0}, 0}, {{0, -3}, 2}});
    std::vector<bool> held;
    for (int i = 0; i < 6; ++i) {
        Frame();
        held.push_back(joystick_.IsHeld());
    }
    EXPECT_EQ(held, (std::vector<bool>{true, true, false, false, true, false}));
    EXPECT_EQ(walker_.turns, (std::vector<float>{0, 90, 180}));
    ASSERT_EQ(walker_.moves.size(), 3u);
    EXPECT_TRUE(Near(walker_.moves[1], Vector3{0.5f, 0, 0}, 1e-6f));  // half the stick: half the way
    EXPECT_TRUE(Near(walker_.moves[2], Vector3{0, 0, -1}, 1e-6f));    // magnitude capped at 1
    EXPECT_FALSE(joystick_.IsScriptPlaying());
}

TEST_F(JoystickTest, TheTargetFallsWhileNotGroundedAndAJumpRisesAndLands) {
    walker_.GetTransform().SetPosition({0, 3, 0});
    Frame();  // falls g × dt = 2
    // Without a jump the gravity acts as a falling speed: 8 × 0.25 takes the walker from 3 to 1.
    // The next step would pass the floor and is cut at 0.
    EXPECT_FLOAT_EQ(Position().y, 1);
    Frame();
    EXPECT_FLOAT_EQ(Position().y, 0);
    Frame();
    EXPECT_EQ(walker_.moves.size(), 2u);  // grounded: nothing more

    ASSERT_TRUE(joystick_.Jump());
    EXPECT_FALSE(joystick_.Jump());  // one at a time
    std::vector<float> heights;
    // The jump starts at speed 4. After the drop of 2 the first frame rises 2 × 0.25 = 0.5, the
    // second stays level, and the third sinks 0.5 and lands.
    for (int i = 0; i < 3; ++i) {
        Frame();
        heights.push_back(Position().y);
    }
    // The vertical speed drops by 2 before each frame's move: 2, 0, -2 units per second.
    EXPECT_EQ(heights, (std::vector<float>{0.5f, 0.5f, 0}));
    EXPECT_FALSE(joystick_.IsJumping());
    // Landing clears the speed of -2, so it does not carry over into a later fall or jump.
    EXPECT_EQ(joystick_.VerticalSpeed(), 0);
}

TEST_F(JoystickTest, LockedInAJumpTheTargetKeepsItsLastMoveWhileTheStickTurnsIt) {
    joystick_.lockInJump = true;
    joystick_.SetStick({1, 0});
    joystick_.Jump();
    Frame();  // still grounded when it steers: a normal move to the right, then up
    joystick_.SetStick({0, 1});
    // In the air the new stick turns the walker to 0 degrees, but the step is still the old one to
    // the right: x goes from 1 to 2 and z stays 0.
    Frame();
    EXPECT_EQ(walker_.turns.back(), 0);
    EXPECT_FLOAT_EQ(Position().x, 2);  // the second frame moved right again
    EXPECT_NEAR(Position().z, 0, 1e-6f);

    joystick_.lockInJump = false;
    // The walker is still at height 0.5 here, so this frame shows the stick steering in the air
    // once the lock is off.
    Frame();
    EXPECT_NEAR(Position().z, 1, 1e-6f);
}

TEST_F(JoystickTest, ARealCapsuleStopsAtAWallAndStandsOnTheFloor) {
    AddBox("floor", {0, -0.5f, 0}, {20, 1, 20});
    // The near face of the wall is at 3.5 - 0.5 = 3, so a capsule of radius 0.5 can bring its
    // centre to 2.5 at most.
    AddBox("wall", {3.5f, 1, 0}, {1, 4, 4});
    walker_.GetTransform().SetPosition({0, 1.1f, 0});
    auto& mover = walker_.Owner().AddComponent<eng::CharacterMover>();
    mover.SetRadius(0.5f);
    mover.SetHeight(2);
    walker_.mover = &mover;
    joystick_.speed = 8;
    joystick_.SetStick({1, 0});
    // A free walker would cover 8 × 2 = 16 units in this time, so the wall is surely reached. The
    // capsule is 2 high, hence its centre rests near y = 1.
    Frame(8);
    EXPECT_TRUE(mover.IsGrounded());
    EXPECT_NEAR(Position().y, 1, 0.05f);
    EXPECT_LE(Position().x, 2.5f);
    EXPECT_GT(Position().x, 2.4f);
}

TEST_F(JoystickTest, TheFollowCameraLooksDownAtTheTargetsGroundPoint) {
    eng::SceneObject& eye = Spawn("camera");
    eye.SetTag(eng::Camera::kMainCameraTag);
    eye.AddComponent<eng::Camera>();
    joystick_.cameraFollow = true;
    joystick_.cameraOffset = {0, 10, -10};
    walker_.GetTransform().SetPosition({2, 0, 3});
    Frame();
    // The target point is (3, 5, 3); its height is replaced by 0 before the offset is added,
    // giving (3, 10, -7) and not y = 15.
    EXPECT_TRUE(Near(eye.GetTransform().Position(), Vector3{3, 10, -7}));
    // From (3, 10, -7) to the ground point (3, 0, 3) is (0, -10, 10), which has the direction (0,
    // -1, 1).
    EXPECT_TRUE(Near(eye.GetTransform().Forward(), Vector3{0, -1, 1}.Normalized(), 1e-5f));
}

TEST_F(JoystickTest, ATouchInsideTheCircleHoldsTheStickUntilItIsLifted) {
    eng::InputSystem& input = eng::InputSystem::Of(GetEngine());
    joystick_.center = {200, 200};
    joystick_.radius = 100;
    input.Press(1, {500, 500});  // outside
    Frame();
    EXPECT_FALSE(joystick_.IsHeld());
    // The stick is the distance from the centre divided by the radius: (300 - 200) / 100 = 1. A
    // press exactly on the rim counts as inside.
    input.Press(2, {300, 200});
    Frame();
    EXPECT_TRUE(joystick_.IsHeld());
    EXPECT_EQ(joystick_.Stick(), (Vector2{1, 0}));
    input.MoveTo(2, {200, 250});
    input.MoveTo(1, {200, 200});  // another finger crossing the circle does not take it over
    Frame();
    EXPECT_EQ(joystick_.Stick(), (Vector2{0, 0.5f}));
    // The offset is -200 pixels, or -2 radii, and is cut to length 1. Leaving the circle does not
    // let go of the stick.
    input.MoveTo(2, {200, 0});
    Frame();
    EXPECT_EQ(joystick_.Stick(), (Vector2{0, -1}));  // dragged beyond the rim: full length
    input.Release(2);
    Frame();
    EXPECT_FALSE(joystick_.IsHeld());
}

TEST_F(JoystickTest, OnlyALiveJoystickTargetIsDriven) {
    eng::SceneObject& other = Spawn("crate");
    // A camera component is no joystick target, so the call reports false.
    EXPECT_FALSE(joystick_.SetTarget(&other.AddComponent<eng::Camera>()));
    joystick_.SetStick({0, 1});
    walker_.Owner().SetActive(false);
    Frame();
    EXPECT_TRUE(walker_.turns.empty());
    walker_.Owner().SetActive(true);
    eng::Destroy(walker_.Owner());
    // The walker is destroyed by now, so nothing below reads it; the joystick must run on without
    // a target and refuse to jump.
    Frame(2);
    EXPECT_FALSE(joystick_.Jump());
}

TEST_F(JoystickTest, TemplatesSetTheJoysticksSettings) {
    // Registered before parsing because the template names its components by type.
    eng::RegisterInputComponents();
    std::string error;
    auto pad = eng::Template::Parse(R"({"name": "pad", "components": [{"type": "Joystick", "speed": 6,
        "moveCurve": [[0, 0.2], [1, 1]], "additionalRotation": 45, "lockInJump": true, "gravity": 20,
        "cameraFollow": true, "cameraOffset": [0, 12, -8], "center": [160, 160], "radius": 120},
        {"type": "Tappable"}]})", "pad.json", error);
    ASSERT_TRUE(pad) << error;
    auto* joystick = pad->Instantiate()->GetComponent<Joystick>();
    ASSERT_NE(joystick, nullptr);
    EXPECT_EQ(joystick->speed, 6);
    // Curve keys are written as pairs of time and value, so the curve starts at 0.2 and not at 0.
    EXPECT_FLOAT_EQ(joystick->moveCurve.Evaluate(0), 0.2f);
    EXPECT_EQ(joystick->additionalRotation, 45);
    EXPECT_TRUE(joystick->lockInJump);
    EXPECT_EQ(joystick->cameraOffset, (Vector3{0, 12, -8}));
    EXPECT_EQ(joystick->radius, 120);
}

}  // namespace
}  // namespace thimbra::test
