/*
 * Describes the room classes to the script side, grouped into triggers, drops and effects, and
 * hooks that description into the script bindings under the name "room". Each class is listed with
 * the names scripts use for its events, fields, methods and properties; members left out of a list
 * stay on the C++ side. The two interfaces are bound ahead of their implementations, which name
 * them as their base.
 */
#include "src/battle/room/RoomBindings.h"

#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/script/ClassBuilder.h"
#include "engine/script/ScriptBindings.h"
#include "src/battle/pawns/PawnBindings.h"
#include "src/battle/pawns/PawnScript.h"
#include "src/battle/room/AimLineScript.h"
#include "src/battle/room/CollideScript.h"
#include "src/battle/room/DoorConfigScript.h"
#include "src/battle/room/DoorScript.h"
#include "src/battle/room/DropItemMoveParabolic.h"
#include "src/battle/room/DropItemMoveStraight.h"
#include "src/battle/room/DropItemScript.h"
#include "src/battle/room/FxMagicBookScript.h"
#include "src/battle/room/FxScript.h"
#include "src/battle/room/FxStraightDirFly.h"
#include "src/battle/room/FxStraightTargetFly.h"
#include "src/battle/room/IDropItemMove.h"
#include "src/battle/room/IFxFly.h"
#include "src/battle/room/RoomComponents.h"
#include "src/battle/room/RoomScript.h"
#include "src/battle/room/TrapScript.h"

namespace thimbra {
namespace {

using eng::bind::ClassBuilder;

void BindTriggers(eng::bind::BindingRegistry& registry) {
    ClassBuilder<TrapScript>(registry, "TrapScript")
        .Base<eng::Component>()
        .ReplaceableEvent("onCollideMaster", &TrapScript::onCollideMaster)
        .Method("Init", &TrapScript::Init)
        .Method("ResizeSphere", &TrapScript::ResizeSphere)
        .Method("ResizeCube", &TrapScript::ResizeCube)
        .Method("OnTriggerStay", &TrapScript::OnTriggerStay)
        .Property("Interval", &TrapScript::Interval);
    // A script that calls OnTriggerStay goes through the same layer test and interval as the
    // physics callback, so a second call within half a second raises nothing.
    ClassBuilder<DoorScript>(registry, "DoorScript")
        .Base<eng::Component>()
        .ReplaceableEvent("onTrigger", &DoorScript::onTrigger)
        .ReplaceableEvent("onTriggerExit", &DoorScript::onTriggerExit)
        .Method("Init", &DoorScript::Init)
        .Method("OnTriggerStay", &DoorScript::OnTriggerStay)
        .Constant("TriggerInterval", DoorScript::TriggerInterval);
    // These are the references OnCreate fills, so they are null before that and for parts that
    // were not found. The same five names stand in OnCreate and in RegisterRoomComponents; a new
    // part needs an entry in all three.
    ClassBuilder<DoorConfigScript>(registry, "DoorConfigScript")
        .Base<eng::Component>()
        .Field("animator", &DoorConfigScript::animator)
        .Field("monsterEffect", &DoorConfigScript::monsterEffect)
        .Field("eventEffect", &DoorConfigScript::eventEffect)
        .Field("bossEffect", &DoorConfigScript::bossEffect)
        .Field("clearEffect", &DoorConfigScript::clearEffect);
    ClassBuilder<CollideScript>(registry, "CollideScript")
        .Base<eng::Component>()
        .ReplaceableEvent("onCollideMaster", &CollideScript::onCollideMaster)
        .ReplaceableEvent("onCollideMasterExit", &CollideScript::onCollideMasterExit)
        .Method("OnTriggerEnter", &CollideScript::OnTriggerEnter)
        .Method("OnTriggerExit", &CollideScript::OnTriggerExit);
    // The door fields are also listed by name in RegisterRoomComponents for templates, so a change
    // to one list belongs in the other.
    ClassBuilder<RoomScript>(registry, "RoomScript")
        .Base<eng::Component>()
        .Field("DoorUp", &RoomScript::DoorUp)
        .Field("DoorDown", &RoomScript::DoorDown)
        .Field("DoorLeft", &RoomScript::DoorLeft)
        .Field("DoorRight", &RoomScript::DoorRight)
        .Method("GetDoor", &RoomScript::GetDoor);
    ClassBuilder<AimLineScript>(registry, "AimLineScript")
        .Base<eng::Component>()
        .Method("Init", &AimLineScript::Init)
        .Method("Restart", &AimLineScript::Restart)
        .Method("Update", &AimLineScript::Update)
        .Property("Points", &AimLineScript::Points);
}

// The moves get no constructor here and StartMove is not bound, so scripts start moves through
// MoveThrow and MoveStraightTo and reach the running one through CurrentMove.
void BindDrops(eng::bind::BindingRegistry& registry) {
    ClassBuilder<IDropItemMove>(registry, "IDropItemMove")
        .Method("Update", &IDropItemMove::Update)
        .Method("Stop", &IDropItemMove::Stop);
    // MoveTime stays the length of the first arc, since bounces change only the speeds: a throw
    // from the ground with 0.8 still reads 0.8 during its second arc of 0.4.
    ClassBuilder<DropItemMoveParabolic>(registry, "DropItemMoveParabolic")
        .Base<IDropItemMove>()
        .Method("Update", &DropItemMoveParabolic::Update)
        .Method("Stop", &DropItemMoveParabolic::Stop)
        .Property("MoveTime", [](DropItemMoveParabolic& move) { return move.MoveTime(); });
    // Speed is the value after the latest step's acceleration, so it grows while the item flies.
    ClassBuilder<DropItemMoveStraight>(registry, "DropItemMoveStraight")
        .Base<IDropItemMove>()
        .Method("Update", &DropItemMoveStraight::Update)
        .Method("Stop", &DropItemMoveStraight::Stop)
        .Property("Speed", [](DropItemMoveStraight& move) { return move.Speed(); });
    using D = DropItemScript;
    // Calling Update by hand adds a step to the one OnFrame makes: a straight move gains another
    // deltaTime of flight, while a throw reads the clock and gets no further ahead. InvokeMoveEnd
    // raises onMoveEnd even when no move is running.
    ClassBuilder<D>(registry, "DropItemScript")
        .Base<eng::Component>()
        .Event("onMoveEnd", &D::onMoveEnd)
        .Method("Init", &D::Init)
        .Method("MoveThrow", &D::MoveThrow)
        .Method("MoveStraightTo", &D::MoveStraightTo)
        .Method("Stop", &D::Stop)
        .Method("Dispose", &D::Dispose)
        .Method("InvokeMoveEnd", &D::InvokeMoveEnd)
        .Method("Update", &D::Update)
        .Property("CurrentMove", &D::CurrentMove);
}

// Mind the results when working with both families: a flight's Update returns true while it goes
// on, a drop move's returns true when it has ended.
void BindEffects(eng::bind::BindingRegistry& registry) {
    ClassBuilder<IFxFly>(registry, "IFxFly").Method("Update", &IFxFly::Update);
    ClassBuilder<FxStraightDirFly>(registry, "FxStraightDirFly").Base<IFxFly>().Method("Update", &FxStraightDirFly::Update);
    ClassBuilder<FxStraightTargetFly>(registry, "FxStraightTargetFly")
        .Base<IFxFly>()
        .Method("Update", &FxStraightTargetFly::Update);
    // The flight behind CurrentFly is owned by the FxScript and destroyed when it ends, is stopped
    // or is replaced, so the pointer is good only until then.
    ClassBuilder<FxScript>(registry, "FxScript")
        .Base<eng::Component>()
        .Method("MoveDir", &FxScript::MoveDir)
        .Method("MoveTargetPos", &FxScript::MoveTargetPos)
        .Method("Stop", &FxScript::Stop)
        .Method("Dispose", &FxScript::Dispose)
        .Method("Update", &FxScript::Update)
        .Property("CurrentFly", &FxScript::CurrentFly);
    // The animator and muzzle references are not bound as fields; GetMuzzle may give null, while
    // GetAttackPosition still returns a position then.
    ClassBuilder<FxMagicBookScript>(registry, "FxMagicBookScript")
        .Base<eng::Component>()
        .Method("Show", &FxMagicBookScript::Show)
        .Method("SetAimTarget", &FxMagicBookScript::SetAimTarget)
        .Method("RotateLookAt", &FxMagicBookScript::RotateLookAt)
        .Method("GetMuzzle", &FxMagicBookScript::GetMuzzle)
        .Method("GetAttackPosition", &FxMagicBookScript::GetAttackPosition);
}

}  // namespace

void BindRoomScripts(eng::bind::BindingRegistry& registry) {
    BindTriggers(registry);
    BindDrops(registry);
    BindEffects(registry);
}

// The pawn surface is added ahead of the room's. Repeated calls do not register the component
// types again, because RegisterRoomComponents runs its body only once.
void AddRoomScriptBindings() {
    AddPawnScriptBindings();
    RegisterRoomComponents();
    eng::bind::ScriptBindings::Add("room", BindRoomScripts);
}

}  // namespace thimbra
