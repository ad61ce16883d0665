/*
 * Turns one stick reading per frame into rotation and motion calls on the attached target. OnFrame
 * reads the stick first, even without a target, and lets the hook shared by all joysticks change
 * it; steering and then jumping or falling use the result. OnLateFrame places the follow camera
 * from the target's position. The target is looked up again before these steps, because it may
 * have been destroyed or disabled in between.
 */
#include "engine/input/Joystick.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/input/JoystickTarget.h"
#include "engine/render/Camera.h"

namespace eng {

namespace {

// Degrees per radian as the joystick computes its angle.
constexpr float kStickDegrees = 57.29578f;

JoystickStickHook* g_stickHook = nullptr;

}  // namespace

bool Joystick::SetTarget(Component* target) {
    // The check comes before any change, so a refused component leaves the earlier target and its
    // motion as they were.
    if (target && !dynamic_cast<JoystickTarget*>(target)) return false;
    target_ = target;
    lastMove_ = {};
    jumping_ = false;
    verticalSpeed_ = 0;
    return true;
}

void Joystick::SetCamera(Component* camera) { camera_ = camera; }

void Joystick::SetStick(Vector2 stick) {
    directHeld_ = true;
    directStick_ = ClampLength(stick, 1);
}

void Joystick::ReleaseStick() { directHeld_ = false; }

void Joystick::PlayScript(std::vector<JoystickFrame> frames) {
    script_ = std::move(frames);
    scriptFrame_ = 0;
}

bool Joystick::Jump() {
    if (jumping_ || !Target()) return false;
    jumping_ = true;
    verticalSpeed_ = jumpSpeed;
    return true;
}

JoystickTarget* Joystick::Target() const {
    Component* target = target_.Get();
    return target && target->IsActiveAndEnabled() ? dynamic_cast<JoystickTarget*>(target) : nullptr;
}

void Joystick::OnFrame() {
    ReadStick();
    JoystickTarget* target = Target();
    if (!target) return;
    const float deltaTime = Engine::Get().GetClock().DeltaTime();
    if (held_ && stick_.LengthSquared() > 0) Steer(*target, deltaTime);
    // Steering may have ended the target (a callback destroyed it): look again.
    if (JoystickTarget* still = Target()) Fall(*still, deltaTime);
}

void Joystick::SetStickHook(JoystickStickHook* hook) { g_stickHook = hook; }

void Joystick::ReadStick() {
    ReadOwnStick();
    if (g_stickHook) g_stickHook->Applied(*this, held_, stick_);
}

void Joystick::ReadOwnStick() {
    const bool touched = ReadTouch();  // keeps following its finger even while a script plays
    if (IsScriptPlaying()) {
        // The index advances as the frame is read, so after the last one the next frame step falls
        // back to SetStick or the touch.
        const JoystickFrame& frame = script_[scriptFrame_++];
        const Vector2 direction = frame.direction.Normalized();
        held_ = frame.magnitude > 0 && direction.LengthSquared() > 0;
        stick_ = held_ ? direction * Clamp01(frame.magnitude) : Vector2{};
        return;
    }
    if (directHeld_) {
        held_ = true;
        stick_ = directStick_;
        return;
    }
    held_ = touched;
    if (!touched) stick_ = {};
}

bool Joystick::ReadTouch() {
    if (!(radius > 0)) {
        finger_ = -1;
        return false;
    }
    InputSystem& input = InputSystem::Of(Engine::Get());
    if (finger_ < 0) {
        for (const Touch& touch : input.Touches()) {
            // A touch must begin inside the circle to take the stick; sliding in later does not
            // count, but the finger that took it may leave the circle.
            if (touch.phase == TouchPhase::Began && Distance(touch.position, center) <= radius) {
                finger_ = touch.fingerId;
                break;
            }
        }
    }
    const Touch* touch = finger_ >= 0 ? input.FindTouch(finger_) : nullptr;
    if (!touch || touch->phase == TouchPhase::Ended || touch->phase == TouchPhase::Canceled) {
        finger_ = -1;
        return false;
    }
    // With center (100, 100) and radius 50, a touch at (130, 100) gives (0.6, 0); one at (200,
    // 100) is cut from (2, 0) to (1, 0).
    stick_ = ClampLength((touch->position - center) / radius, 1);
    return true;
}

void Joystick::Steer(JoystickTarget& target, float deltaTime) {
    // Passing x before y puts 0 degrees at straight up and turns clockwise: a stick of (1, 0)
    // gives 90.
    const float angle = std::atan2(stick_.x, stick_.y) * kStickDegrees + additionalRotation;
    target.Rotate({0, angle, 0});
    if (!target.IsGrounded() && lockInJump) {
        target.Move(lastMove_ * deltaTime);
        return;
    }
    const Vector3 forward = target_->GetTransform().Forward();
    const Vector3 move = forward * speed * moveCurve.Evaluate(stick_.Length()) * followOffsetScale;
    target.Move(move * deltaTime);
    lastMove_ = move;
}

void Joystick::Fall(JoystickTarget& target, float deltaTime) {
    if (jumping_) {
        // The speed drops before it is applied: with gravity 9.8 and a frame of 0.1 s, a jump
        // speed of 5 becomes 4.02 and lifts the target by 0.402.
        verticalSpeed_ -= gravity * deltaTime;
        target.Move({0, verticalSpeed_ * deltaTime, 0});
        if (target.IsGrounded()) {
            jumping_ = false;
            verticalSpeed_ = 0;
        }
        return;
    }
    if (!target.IsGrounded()) target.Move({0, -gravity * deltaTime, 0});
}

void Joystick::OnLateFrame() {
    if (!cameraFollow) return;
    JoystickTarget* target = Target();
    if (!target) return;
    Component* camera = camera_.Get();
    if (!camera) {
        if (!mainCamera_) mainCamera_ = Camera::Main();
        camera = mainCamera_.Get();
    }
    if (!camera) return;
    const Vector3 point = target->GetCameraTargetPosition();
    // Dropping the height keeps the camera level during jumps: a point (3, 2, 5) with offset (0,
    // 10, -10) puts it at (3, 10, -5).
    const Vector3 ground{point.x, 0, point.z};
    Transform& transform = camera->GetTransform();
    transform.SetPosition(ground + cameraOffset);
    transform.LookAt(ground);
}

}  // namespace eng
