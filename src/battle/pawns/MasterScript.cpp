/*
 * Runs the player's hero frame by frame. Update advances a throw-back, then turns towards the aim
 * target, then sends a kept movement through the same Move that the joystick drives. Init has to
 * come first, because it finds the character mover and creates the pusher and animation parts;
 * without a mover Move does nothing. Methods with a patch slot offer the call to a script patch
 * first, and when the patch takes it the native body is skipped, state changes included. The timed
 * look-at, Rotate and the aim all write the same rotation.
 */
#include "src/battle/pawns/MasterScript.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/script/PatchCall.h"
#include "engine/script/PatchSlot.h"
#include "engine/tween/Tweens.h"
#include "src/battle/Layer.h"
#include "src/battle/pawns/MasterAnim.h"
#include "src/battle/pawns/MasterMoveRepulsed.h"
#include "src/battle/pawns/PawnMotion.h"
#include "src/battle/pawns/PawnPusher.h"

namespace thimbra {
namespace {

using eng::bind::PatchSlot;
// Slots are keyed by class and method name, spelled as in the script bindings, hence the
// lower-case isGrounded further down.
PatchSlot kPatchInit{"MasterScript", "Init"};
PatchSlot kPatchDispose{"MasterScript", "Dispose"};
PatchSlot kPatchMove{"MasterScript", "Move"};
PatchSlot kPatchStartMove{"MasterScript", "StartMove"};
PatchSlot kPatchStopMove{"MasterScript", "StopMove"};
PatchSlot kPatchBeRepulsed{"MasterScript", "BeRepulsed"};
PatchSlot kPatchRotate{"MasterScript", "Rotate"};
PatchSlot kPatchDOLookAt{"MasterScript", "DOLookAt"};
PatchSlot kPatchStartAim{"MasterScript", "StartAim"};
PatchSlot kPatchStopAim{"MasterScript", "StopAim"};
PatchSlot kPatchPauseAim{"MasterScript", "PauseAim"};
PatchSlot kPatchAimRatio{"MasterScript", "AimRatio"};
PatchSlot kPatchDrop{"MasterScript", "Drop"};
PatchSlot kPatchCheckInWall{"MasterScript", "CheckInWall"};
PatchSlot kPatchIsGrounded{"MasterScript", "isGrounded"};
PatchSlot kPatchSetAdjustCamera{"MasterScript", "SetAdjustCamera"};
PatchSlot kPatchSetRoomInfo{"MasterScript", "SetRoomInfo"};
PatchSlot kPatchGetCameraTargetPosition{"MasterScript", "GetCameraTargetPosition"};
PatchSlot kPatchGetCameraLerp{"MasterScript", "GetCameraLerp"};
PatchSlot kPatchUpdate{"MasterScript", "Update"};

// Share of the remaining turn covered by one Rotate call: from 0 towards 90 degrees the first call
// reaches about 54, the next about 76.
constexpr float kRotateShare = 0.6f;
constexpr float kCameraLerpRate = 0.59999996f;
constexpr float kDropDelay = 0.2f;
constexpr float kDropFall = 0.6f;
// Has to equal kDropDelay + kDropFall (0.2 + 0.6), since Drop returns it as the time until the
// hero has landed.
constexpr float kDropTime = 0.8f;
constexpr int kWallMask = 1 << Layer::TileWall;

eng::Ref<MasterScript>& CurrentMaster() {
    static eng::Ref<MasterScript> master;
    return master;
}

float Now() { return eng::Engine::Get().GetClock().Time(); }
float DeltaTime() { return eng::Engine::Get().GetClock().DeltaTime(); }

}  // namespace

MasterScript::MasterScript() = default;
MasterScript::~MasterScript() = default;

MasterScript* MasterScript::Master() { return CurrentMaster().Get(); }

eng::CharacterMover* MasterScript::Controller() const { return controller_.Get(); }

// Running it again replaces the parts and puts the side walls back to the default 11 on either
// side, so SetRoomInfo has to be called after it.
void MasterScript::Init(eng::SceneObject* body) {
    if (kPatchInit.Run(this, body)) return;
    controller_ = Owner().GetComponent<eng::CharacterMover>();
    pusher_ = std::make_unique<PawnPusher>(Owner());
    anim_ = std::make_unique<MasterAnim>(body ? *body : Owner());
    CurrentMaster() = this;
    adjustCamera_ = true;
    leftWall_ = -kDefaultWallX;
    rightWall_ = kDefaultWallX;
}

void MasterScript::Dispose() {
    if (kPatchDispose.Run(this)) return;
    pusher_.reset();
    controller_ = nullptr;
    anim_.reset();
    // The comparison keeps an older hero that is going away from clearing a newer one that has
    // already registered itself.
    if (CurrentMaster().Get() == this) CurrentMaster() = nullptr;
}

void MasterScript::OnDestroy() {
    if (CurrentMaster().Get() == this) CurrentMaster() = nullptr;
}

std::uint32_t MasterScript::Move(const eng::Vector3& motion) {
    if (auto patched = kPatchMove.Run<std::uint32_t>(this, motion)) return *patched;
    // The throw-back moves the mover directly, so stick and kept movements are dropped here while
    // it runs and do not add to it.
    if (repulsion_ || !controller_) return eng::kCollidedNone;
    const eng::Vector3 position = GetTransform().Position();
    eng::Vector3 step = motion;
    // Ends the step exactly on the floor: at y = 0.1 a fall of 0.3 is cut to 0.1. From y = -0.2 a
    // level step is lifted by 0.2, back to the floor.
    if (position.y + step.y < 0) step.y = -position.y;
    if (pusher_) {
        const PushResult push = pusher_->TryPush(position, step);
        if (push.blocked) return eng::kCollidedNone;
        if (push.pushed) step = step / 3;
    }
    return controller_->Move(step);
}

void MasterScript::StartMove(const eng::Vector3& speed, float time) {
    if (kPatchStartMove.Run(this, speed, time)) return;
    eng::Transform& transform = GetTransform();
    // Uses the velocity as a direction by looking at the point one second of travel ahead.
    transform.LookAt(transform.Position() + speed);
    keepMoveSpeed_ = speed;
    // The end is a clock time, so a second call replaces the running movement instead of extending
    // it: 0.5 s started at 10 s ends at 10.5 s.
    keepMoveEndTime_ = Now() + time;
}

void MasterScript::StopMove() {
    if (kPatchStopMove.Run(this)) return;
    keepMoveEndTime_ = 0;
}

void MasterScript::BeRepulsed(const eng::Vector3& direction, float distance) {
    if (kPatchBeRepulsed.Run(this, direction, distance)) return;
    // A new hit replaces a running throw-back and begins again at the full distance; its first
    // step is made by the next Update.
    if (controller_) repulsion_ = std::make_unique<MasterMoveRepulsed>(*controller_, direction, distance);
}

void MasterScript::KillLookAt() {
    lookAt_.Kill();
    inRotateTween_ = false;
}

void MasterScript::Rotate(const eng::Vector3& eulerDegrees) {
    if (kPatchRotate.Run(this, eulerDegrees)) return;
    // A look-at left running would go on writing the rotation and undo this turn.
    KillLookAt();
    eng::Transform& transform = GetTransform();
    transform.SetRotation(eng::Lerp(transform.Rotation(), eng::Quaternion::FromEuler(eulerDegrees), kRotateShare));
}

void MasterScript::DOLookAt(const eng::Vector3& target, float duration) {
    if (kPatchDOLookAt.Run(this, target, duration)) return;
    // Has to precede setting the flag, because KillLookAt clears it.
    KillLookAt();
    inRotateTween_ = true;
    lookAt_ = eng::Tweens::LookAt(GetTransform(), target, duration);
    lookAt_.OnComplete([this] { inRotateTween_ = false; });
}

void MasterScript::StartAim(eng::SceneObject* target) {
    if (kPatchStartAim.Run(this, target)) return;
    // Keeps the transform rather than a position, so the aim follows a moving target. A null
    // target leaves the previous aim in place; StopAim is what ends it.
    if (target) aimTarget_ = &target->GetTransform();
}

void MasterScript::StopAim() {
    if (kPatchStopAim.Run(this)) return;
    aimTarget_ = nullptr;
}

void MasterScript::PauseAim(bool paused) {
    if (kPatchPauseAim.Run(this, paused)) return;
    aimPaused_ = paused;
    // Applied at once, so that lifting the pause turns the hero in this call and not only at the
    // next Update.
    ApplyAim();
}

void MasterScript::AimRatio(float ratio) {
    if (kPatchAimRatio.Run(this, ratio)) return;
    aimRatio_ = ratio;
}

void MasterScript::ApplyAim() {
    // The ratio works as a switch: 0 or less stops the turning, while 0.3 and 1 both turn fully to
    // the target.
    if (!aimTarget_ || aimPaused_ || aimRatio_ <= 0) return;
    eng::Quaternion look;
    eng::Transform& transform = GetTransform();
    if (PawnMotion::LevelLook(transform.Position(), aimTarget_->Position(), look)) transform.SetRotation(look);
}

float MasterScript::Drop() {
    if (auto patched = kPatchDrop.Run<float>(this)) return *patched;
    if (controller_) controller_->SetEnabled(false);
    if (anim_) anim_->SetTrigger("Drop");
    drop_.Kill();
    drop_ = eng::Tweens::MoveY(GetTransform(), 0, kDropFall, eng::Ease::OutCubic).SetDelay(kDropDelay);
    drop_.OnComplete([this] {
        // Dispose may have cleared the mover during the fall, so it is checked again when the
        // tween completes.
        if (controller_) controller_->SetEnabled(true);
    });
    return kDropTime;
}

bool MasterScript::CheckInWall() {
    if (auto patched = kPatchCheckInWall.Run<bool>(this)) return *patched;
    const eng::CharacterMover* controller = controller_.Get();
    if (!controller) return false;
    const eng::Transform& transform = GetTransform();
    const eng::Vector3 scale = transform.LossyScale();
    // Distance from the centre to the middle of each end sphere. With scale 1, height 2 and radius
    // 0.5 it is 0.5, so the capsule reaches 1 up and 1 down.
    const float half = scale.y * controller->Height() * 0.5f - scale.z * controller->Radius();
    const eng::Vector3 centre = transform.Position() + controller->Center();
    return eng::PhysicsWorld::Of(eng::Engine::Get())
        .CheckCapsule(centre + eng::Vector3::Up() * half, centre - eng::Vector3::Up() * half,
                      scale.z * controller->Radius(), kWallMask);
}

bool MasterScript::IsGrounded() const {
    if (auto patched = kPatchIsGrounded.Run<bool>(this)) return *patched;
    // Move stops the hero at the floor plane by calculation, so height alone counts as standing
    // there, whatever the mover reports.
    if (GetTransform().Position().y <= 0) return true;
    const eng::CharacterMover* controller = controller_.Get();
    return controller && controller->IsGrounded();
}

void MasterScript::SetAdjustCamera(bool adjust) {
    if (kPatchSetAdjustCamera.Run(this, adjust)) return;
    adjustCamera_ = adjust;
}

void MasterScript::SetRoomInfo(float width) {
    if (kPatchSetRoomInfo.Run(this, width)) return;
    // The room is taken as centred on x = 0: a width of 22 gives walls at -11 and 11, the same as
    // the defaults.
    leftWall_ = -width / 2;
    rightWall_ = width / 2;
}

eng::Vector3 MasterScript::GetCameraTargetPosition() const {
    if (auto patched = kPatchGetCameraTargetPosition.Run<eng::Vector3>(this)) return *patched;
    eng::Vector3 target = GetTransform().Position();
    if (!adjustCamera_) return target;
    // Only the nearer wall counts, and exactly midway neither does. With walls at -11 and 11, a
    // hero at x = 9 is 2 from the right one, so the target becomes 11 - 6 = 5.
    const float toLeft = target.x - leftWall_;
    const float toRight = rightWall_ - target.x;
    if (toLeft < toRight && toLeft < cameraWallDistance) {
        target.x = leftWall_ + cameraWallDistance;
    } else if (toRight < toLeft && toRight < cameraWallDistance) {
        target.x = rightWall_ - cameraWallDistance;
    }
    return target;
}

float MasterScript::GetCameraLerp() {
    if (auto patched = kPatchGetCameraLerp.Run<float>(this)) return *patched;
    return DeltaTime() * kCameraLerpRate;
}

void MasterScript::Update() {
    if (kPatchUpdate.Run(this)) return;
    if (repulsion_) {
        repulsion_->Update();
        // Released in the frame of its last step, so a kept movement goes on below in that same
        // frame. Its end time is not pushed back by the throw-back, so the frames lost to it are
        // not made up.
        if (repulsion_->IsOver()) repulsion_.reset();
    }
    ApplyAim();
    if (Now() < keepMoveEndTime_) Move(keepMoveSpeed_ * DeltaTime());
}

}  // namespace thimbra
