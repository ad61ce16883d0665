#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace eng {

class Joystick;
class JoystickTarget;

// Sees the stick every joystick applies in its frame step, once it is read and before it steers: a recorder
// keeps it, a replay puts a recorded one in its place (held, stick). Joysticks call it in frame-step order.
class JoystickStickHook {
public:
    virtual ~JoystickStickHook() = default;
    virtual void Applied(const Joystick& joystick, bool& held, Vector2& stick) = 0;
};

// One frame of a scripted joystick: where the stick points and how far (0..1; 0 or a zero direction is
// let go).
struct JoystickFrame {
    Vector2 direction;
    float magnitude = 0;
};

// The on-screen joystick that steers a character. Its stick vector (length up to 1; +y up, +x right on the
// screen) comes, in this order of precedence, from a script of frames (PlayScript, one frame per frame),
// from SetStick (held until ReleaseStick), or from a touch that begins inside its circle on the screen
// (when its radius is above 0) and holds it until lifted.
//
// Each frame step, with dt the frame time, while the stick is held off its centre and a target is attached:
//   1. angle = atan2(stick x, stick y) in degrees (0 pushed up, 90 pushed right) + additionalRotation;
//      target.Rotate((0, angle, 0));
//   2. if the target is not grounded and lockInJump is on: target.Move(last move × dt);
//   3. otherwise move = the target's forward axis × speed × moveCurve(stick length) × followOffsetScale;
//      target.Move(move × dt), and remember move.
// Then, every frame a target is attached (held or not): during a jump the vertical speed drops by
// gravity × dt and target.Move((0, speed × dt, 0)) applies it, and the jump ends once the target is
// grounded; otherwise a target that is not grounded falls: target.Move((0, −gravity × dt, 0)).
// In its late frame step, with cameraFollow on, it places the camera (the main camera unless one is set)
// at (p.x, 0, p.z) + cameraOffset, p = target.GetCameraTargetPosition(), looking at (p.x, 0, p.z).
class Joystick : public Component {
public:
    // ----- settings (authored with the scene) -----
    float speed = 1;
    // The share of the speed by the stick's length (0..1).
    AnimationCurve moveCurve = AnimationCurve::Linear(0, 0, 1, 1);
    float additionalRotation = 0;
    float followOffsetScale = 1;
    bool lockInJump = false;
    float gravity = 9.8f;
    float jumpSpeed = 5;
    bool cameraFollow = false;
    Vector3 cameraOffset{0, 10, -10};
    // The joystick's circle on the screen, in pixels; a radius of 0 takes no touches.
    Vector2 center;
    float radius = 0;

    // The target must be a component that implements JoystickTarget; false (and nothing attached)
    // otherwise. Null detaches.
    bool SetTarget(Component* target);
    // Null goes back to the main camera.
    void SetCamera(Component* camera);

    // ----- feeding -----
    void SetStick(Vector2 stick);
    void ReleaseStick();
    // Replaces a running script.
    void PlayScript(std::vector<JoystickFrame> frames);
    bool IsScriptPlaying() const { return scriptFrame_ < script_.size(); }
    // Starts a jump unless one runs; false then, or without a target.
    bool Jump();

    // The process's hook (null: none); the caller keeps it alive while installed.
    static void SetStickHook(JoystickStickHook* hook);

    // ----- this frame's state -----
    bool IsHeld() const { return held_; }
    Vector2 Stick() const { return stick_; }
    Vector3 LastMove() const { return lastMove_; }
    bool IsJumping() const { return jumping_; }
    float VerticalSpeed() const { return verticalSpeed_; }

    void OnFrame() override;
    void OnLateFrame() override;

private:
    JoystickTarget* Target() const;
    void ReadStick();
    // From the script, SetStick or the touch, before the hook.
    void ReadOwnStick();
    bool ReadTouch();
    void Steer(JoystickTarget& target, float deltaTime);
    void Fall(JoystickTarget& target, float deltaTime);

    Ref<Component> target_;
    Ref<Component> camera_;
    Ref<Component> mainCamera_;  // looked up once while no camera is set
    std::vector<JoystickFrame> script_;
    std::size_t scriptFrame_ = 0;
    bool directHeld_ = false;
    Vector2 directStick_;
    int finger_ = -1;  // the touch holding the stick
    bool held_ = false;
    Vector2 stick_;
    Vector3 lastMove_;
    bool jumping_ = false;
    float verticalSpeed_ = 0;
};

}  // namespace eng
