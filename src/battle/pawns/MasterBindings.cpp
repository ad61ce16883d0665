/*
 * Exposes the hero and its helper types to scripts: BindMasterScripts registers the animation,
 * throw-back and pushing types, then the hero class itself. Each chain pairs a script-side name
 * with a C++ member, and that string is what scripts use; isGrounded, for one, stands for
 * IsGrounded. Changing a string therefore breaks the scripts that use it, while renaming a C++
 * member only needs the pointer here changed.
 */
#include "engine/script/ClassBuilder.h"
#include "engine/script/RecordBuilder.h"
#include "src/battle/pawns/MasterAnim.h"
#include "src/battle/pawns/MasterMoveRepulsed.h"
#include "src/battle/pawns/MasterScript.h"
#include "src/battle/pawns/PawnBindings.h"
#include "src/battle/pawns/PawnPusher.h"

namespace thimbra {
namespace {

using eng::bind::ClassBuilder;

void BindMasterParts(eng::bind::BindingRegistry& registry) {
    ClassBuilder<MasterAnim>(registry, "MasterAnim")
        .Method("Attack", &MasterAnim::Attack)
        .Method("Break", &MasterAnim::Break)
        .Method("Walk", &MasterAnim::Walk)
        .Method("SetWalkSpeed", &MasterAnim::SetWalkSpeed)
        .Method("SetInteger", &MasterAnim::SetInteger)
        .Method("SetTrigger", &MasterAnim::SetTrigger)
        .Method("SetBool", &MasterAnim::SetBool)
        .Method("SetSpeed", &MasterAnim::SetSpeed);
    ClassBuilder<MasterMoveRepulsed>(registry, "MasterMoveRepulsed")
        .Method("Update", &MasterMoveRepulsed::Update)
        .Method("IsOver", &MasterMoveRepulsed::IsOver);
    // The outcome of TryPush, bound so that scripts can read it. MasterScript::Move uses the same
    // two flags: blocked cancels the whole step, pushed alone cuts it to a third.
    eng::bind::RecordBuilder<PushResult>(registry, "PushResult")
        .Field("pushed", &PushResult::pushed)
        .Field("blocked", &PushResult::blocked);
    ClassBuilder<PawnPusher>(registry, "PawnPusher").Method("TryPush", &PawnPusher::TryPush);
}

void BindMaster(eng::bind::BindingRegistry& registry) {
    using M = MasterScript;
    // Master is a static property backed by a function, so each read gives the hero that ran Init
    // last, or none after that one's Dispose. A script that keeps the value from an earlier read
    // does not follow such a change.
    ClassBuilder<M>(registry, "MasterScript")
        .Base<eng::Component>()
        .Method("Init", &M::Init)
        .Method("Update", &M::Update)
        .Method("BeRepulsed", &M::BeRepulsed)
        .Method("Rotate", &M::Rotate)
        .Method("DOLookAt", &M::DOLookAt)
        .Method("Move", &M::Move)
        .Method("StartMove", &M::StartMove)
        .Method("StopMove", &M::StopMove)
        .Method("Dispose", &M::Dispose)
        .Method("SetAdjustCamera", &M::SetAdjustCamera)
        .Method("SetRoomInfo", &M::SetRoomInfo)
        .Method("GetCameraLerp", &M::GetCameraLerp)
        .Method("GetCameraTargetPosition", &M::GetCameraTargetPosition)
        // The same written into a vector the script keeps (the camera follows it every frame).
        .Method("GetCameraTargetPosition", [](M& master, eng::Vector3& into) { into = master.GetCameraTargetPosition(); })
        .Method("AimRatio", &M::AimRatio)
        .Method("StartAim", &M::StartAim)
        .Method("StopAim", &M::StopAim)
        .Method("PauseAim", &M::PauseAim)
        .Method("Drop", &M::Drop)
        .Method("CheckInWall", &M::CheckInWall)
        .Property("Anim", &M::Anim)
        .Property("isGrounded", &M::IsGrounded)
        .Constant("cameraWallDistance", M::cameraWallDistance)
        .StaticProperty("Master", &M::Master);
}

}  // namespace

void BindMasterScripts(eng::bind::BindingRegistry& registry) {
    BindMasterParts(registry);
    BindMaster(registry);
}

}  // namespace thimbra
