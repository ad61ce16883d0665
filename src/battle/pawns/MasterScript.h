#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/input/JoystickTarget.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

namespace eng {
class CharacterMover;
class SceneObject;
class Transform;
}  // namespace eng

namespace thimbra {

class MasterAnim;
class MasterMoveRepulsed;
class PawnPusher;

// The hero the player steers, on the root object that carries the character mover; its body with the
// pawn component and the animation state machine is the child "cha". It moves the capsule (never below
// the floor plane y = 0, never through monsters that walls stop: it pushes them aside at a third of its
// speed), turns by the stick, by a timed look-at or towards an aim target, is thrown back in three
// shrinking steps when hit, drops to the floor, and gives the follow camera its target point, kept
// cameraWallDistance from the room's side walls. The on-screen joystick drives it as its JoystickTarget.
//
// One master at a time: `Master()` is the one that ran Init last (none after its Dispose or destruction).
// Main thread only; the tween callbacks run there too.
class MasterScript : public eng::Component, public eng::JoystickTarget {
public:
    static constexpr float cameraWallDistance = 6.0f;
    static constexpr float kDefaultWallX = 11;

    MasterScript();
    ~MasterScript() override;

    static MasterScript* Master();

    void Init(eng::SceneObject* body);
    void Dispose();

    // Moves by this frame's motion; the collision flags of the mover, none while a repulsion runs or a
    // pushed monster blocks (the motion is then lost).
    std::uint32_t Move(const eng::Vector3& motion) override;
    // Faces along speed, then moves by speed × frame time every frame for `time` seconds.
    void StartMove(const eng::Vector3& speed, float time);
    void StopMove();
    void BeRepulsed(const eng::Vector3& direction, float distance);
    // Covers 60 % of the way to these Euler angles (degrees); ends a timed look-at.
    void Rotate(const eng::Vector3& eulerDegrees) override;
    void DOLookAt(const eng::Vector3& target, float duration);
    void StartAim(eng::SceneObject* target);
    void StopAim();
    void PauseAim(bool paused);
    void AimRatio(float ratio);
    // Falls to the floor with the collider off: 0.2 s still, then 0.6 s down (out-cubic). Returns 0.8.
    float Drop();
    bool CheckInWall();
    bool IsGrounded() const override;
    void SetAdjustCamera(bool adjust);
    void SetRoomInfo(float width);
    eng::Vector3 GetCameraTargetPosition() const override;
    float GetCameraLerp();
    // The frame step (also the scripts').
    void Update();

    MasterAnim* Anim() const { return anim_.get(); }
    eng::CharacterMover* Controller() const;
    MasterMoveRepulsed* Repulsion() const { return repulsion_.get(); }
    float LeftWall() const { return leftWall_; }
    float RightWall() const { return rightWall_; }
    bool IsRotateTweening() const { return inRotateTween_; }

    void OnFrame() override { Update(); }
    void OnDestroy() override;

private:
    void ApplyAim();
    void KillLookAt();

    std::unique_ptr<PawnPusher> pusher_;
    eng::Ref<eng::CharacterMover> controller_;
    std::unique_ptr<MasterAnim> anim_;
    bool adjustCamera_ = false;
    float leftWall_ = -kDefaultWallX;
    float rightWall_ = kDefaultWallX;
    std::unique_ptr<MasterMoveRepulsed> repulsion_;
    float aimRatio_ = 1;
    bool aimPaused_ = false;
    eng::Ref<eng::Transform> aimTarget_;
    bool inRotateTween_ = false;
    eng::Tween lookAt_;
    eng::Tween drop_;
    float keepMoveEndTime_ = 0;
    eng::Vector3 keepMoveSpeed_;
};

}  // namespace thimbra
