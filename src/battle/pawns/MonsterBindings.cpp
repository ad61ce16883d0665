/*
 * Exposes monsters to scripts: their navigation agent, animation parameters, movement kinds and
 * the monster component itself. BindMonsterScripts is the entry point and runs the four groups in
 * turn, with MonsterScript after the types it works with. The movement kinds share the
 * IMonsterMove interface, so one template registers the common methods for each of them. The
 * strings are the names scripts use and have to stay as they are when C++ members are renamed.
 */
#include "engine/navigation/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/script/ClassBuilder.h"
#include "src/battle/pawns/CapsuleMoveBinding.h"
#include "src/battle/pawns/IMonsterMove.h"
#include "src/battle/pawns/MonsterAnim.h"
#include "src/battle/pawns/MonsterJumpToDir.h"
#include "src/battle/pawns/MonsterMeleeColliderScript.h"
#include "src/battle/pawns/MonsterMoveNavigation.h"
#include "src/battle/pawns/MonsterMoveRepulsed.h"
#include "src/battle/pawns/MonsterMoveSineToDir.h"
#include "src/battle/pawns/MonsterMoveToDir.h"
#include "src/battle/pawns/MonsterMoveToTarget.h"
#include "src/battle/pawns/MonsterMoveVertical.h"
#include "src/battle/pawns/MonsterScript.h"
#include "src/battle/pawns/MonsterSplitMoveToDir.h"
#include "src/battle/pawns/PawnBindings.h"

namespace thimbra {
namespace {

using eng::bind::ClassBuilder;
using eng::Vector3;

void BindMonsterAnim(eng::bind::BindingRegistry& registry) {
    // Walk is registered twice because a member pointer does not carry default arguments: the
    // lambda serves scripts that pass only the flag and lets C++ fill in a walkTime of 0, while
    // the second entry takes both values.
    ClassBuilder<MonsterAnim>(registry, "MonsterAnim")
        .Method("Born", &MonsterAnim::Born)
        .Method("Attack", &MonsterAnim::Attack)
        .Method("Break", &MonsterAnim::Break)
        .Method("Walk", [](MonsterAnim& anim, bool walk) { anim.Walk(walk); })
        .Method("Walk", &MonsterAnim::Walk)
        .Method("WalkBack", &MonsterAnim::WalkBack)
        .Method("Aim", &MonsterAnim::Aim)
        .Method("DrillUp", &MonsterAnim::DrillUp)
        .Method("DrillDown", &MonsterAnim::DrillDown)
        .Method("SetInteger", &MonsterAnim::SetInteger)
        .Method("SetTrigger", &MonsterAnim::SetTrigger)
        .Method("SetBoolean", &MonsterAnim::SetBoolean)
        .Method("Freeze", &MonsterAnim::Freeze)
        .Method("SetSpeed", &MonsterAnim::SetSpeed);
}

// Registers one movement kind with IMonsterMove as its base and the three methods shared by them
// all. A new kind needs one BindMove line in BindMoves, and Move has to offer Update, Stop and
// CanBeRepulsed or this does not compile.
template <class Move>
ClassBuilder<Move> BindMove(eng::bind::BindingRegistry& registry, const char* name) {
    ClassBuilder<Move> builder(registry, name);
    // The template keyword is required because the builder's type depends on Move; without it the
    // compiler would read the angle bracket as less-than.
    builder.template Base<IMonsterMove>()
        .Method("Update", &Move::Update)
        .Method("Stop", &Move::Stop)
        .Method("CanBeRepulsed", &Move::CanBeRepulsed);
    // Handed back so that a caller can chain methods which only its own kind has, as
    // MonsterMoveRepulsed does with IsOver.
    return builder;
}

void BindMoves(eng::bind::BindingRegistry& registry) {
    // An empty local type that only gives the builder something to attach the MoveResult names to;
    // no object of it is made here.
    struct MoveResultNames {};
    // The numbers come from the C++ enum, so renumbering it carries over to scripts, but a value
    // added there needs its own line here.
    ClassBuilder<MoveResultNames>(registry, "MoveResult")
        .Constant("None", int(MoveResult::None))
        .Constant("Blocked", int(MoveResult::Blocked))
        .Constant("Arrived", int(MoveResult::Arrived))
        .Constant("Failed", int(MoveResult::Failed));
    // The interface is bound too, so a script holding a move only as IMonsterMove can still update
    // it, stop it or ask whether it can be repulsed.
    ClassBuilder<IMonsterMove>(registry, "IMonsterMove")
        .Method("Update", &IMonsterMove::Update)
        .Method("Stop", &IMonsterMove::Stop)
        .Method("CanBeRepulsed", &IMonsterMove::CanBeRepulsed);
    BindMove<MonsterMoveToDir>(registry, "MonsterMoveToDir");
    BindMove<MonsterMoveToTarget>(registry, "MonsterMoveToTarget");
    BindMove<MonsterMoveNavigation>(registry, "MonsterMoveNavigation");
    BindMove<MonsterMoveSineToDir>(registry, "MonsterMoveSineToDir");
    BindMove<MonsterMoveVertical>(registry, "MonsterMoveVertical");
    BindMove<MonsterJumpToDir>(registry, "MonsterJumpToDir");
    BindMove<MonsterSplitMoveToDir>(registry, "MonsterSplitMoveToDir");
    // The one kind with an extra method: IsOver lets a script see that the throw-back has
    // finished.
    BindMove<MonsterMoveRepulsed>(registry, "MonsterMoveRepulsed").Method("IsOver", &MonsterMoveRepulsed::IsOver);
}

void BindMonster(eng::bind::BindingRegistry& registry) {
    using M = MonsterScript;
    // MonsterCapsuleMove goes through the CapsuleMoveWithHit adapter as a raw method, with its
    // parameter list written out as text. That text is not derived from the C++ method, so it has
    // to be edited by hand when the parameters change. The properties are given a getter only.
    ClassBuilder<M>(registry, "MonsterScript")
        .Base<eng::Component>()
        .Field("meleeCollider", &M::meleeCollider)
        .Event("onMoveEnd", &M::onMoveEnd)
        .Event("onCollideMaster", &M::onCollideMaster)
        .Event("onMove", &M::onMove)
        .Event("onBornOver", &M::onBornOver)
        .Method("Init", &M::Init)
        .Method("Dispose", &M::Dispose)
        .Method("EnableCollide", &M::EnableCollide)
        .Method("Born", &M::Born)
        .Method("BornOver", &M::BornOver)
        .Method("SetMoveSpeedRate", &M::SetMoveSpeedRate)
        .Method("Speed", &M::Speed)
        .Method("StartMoveEvent", &M::StartMoveEvent)
        .Method("IsBlock", &M::IsBlock)
        .Method("MonsterMovePushed", &M::MonsterMovePushed)
        .Method("BeRepulsed", &M::BeRepulsed)
        .RawMethod("MonsterCapsuleMove", &CapsuleMoveWithHit<M, &M::MonsterCapsuleMove>, "(Vector3, int)")
        .Method("StartAim", &M::StartAim)
        .Method("StopAim", &M::StopAim)
        .Method("PauseAim", &M::PauseAim)
        .Method("AimRatio", &M::AimRatio)
        .Method("TryAim", &M::TryAim)
        .Method("Rotate", &M::Rotate)
        .Method("Stop", &M::Stop)
        .Method("Update", &M::Update)
        .Method("MeleeAttack", &M::MeleeAttack)
        .Method("MoveToDir", &M::MoveToDir)
        .Method("TryMoveStraightToPosition", &M::TryMoveStraightToPosition)
        .Method("MoveNav", &M::MoveNav)
        .Method("MoveBackToDir", &M::MoveBackToDir)
        .Method("MoveToTarget", &M::MoveToTarget)
        .Method("JumpToDir", &M::JumpToDir)
        .Method("MoveVertical", &M::MoveVertical)
        .Method("SplitMove", &M::SplitMove)
        .Method("MoveSineToDir", &M::MoveSineToDir)
        .Property("Anim", &M::Anim)
        .Property("NavAgent", &M::NavAgent)
        .Property("Radius", &M::Radius)
        .Property("Movable", &M::Movable)
        .Property("CurrentMove", &M::CurrentMove)
        .Constant("AimRotateSpeed", M::AimRotateSpeed);
    ClassBuilder<MonsterMeleeColliderScript>(registry, "MonsterMeleeColliderScript")
        .Base<eng::Component>()
        .Method("Init", &MonsterMeleeColliderScript::Init);
}

// The agent of a monster or the pet, as far as scripts look at it.
void BindNavAgent(eng::bind::BindingRegistry& registry) {
    using A = eng::NavAgent;
    // Speed and stoppingDistance are bound as the data members themselves. Of the properties only
    // isStopped has a setter, so through these properties a script can halt or resume the agent
    // but not assign its destination.
    ClassBuilder<A>(registry, "NavAgent")
        .Base<eng::Component>()
        .Field("speed", &A::speed)
        .Field("stoppingDistance", &A::stoppingDistance)
        .Property("destination", &A::Destination)
        .Property("pathPending", &A::PathPending)
        .Property("hasPath", &A::HasPath)
        .Property("remainingDistance", &A::RemainingDistance)
        .Property("isStopped", &A::IsStopped, &A::SetStopped)
        .Property("nextPosition", &A::NextPosition);
}

}  // namespace

void BindMonsterScripts(eng::bind::BindingRegistry& registry) {
    BindNavAgent(registry);
    BindMonsterAnim(registry);
    BindMoves(registry);
    BindMonster(registry);
}

}  // namespace thimbra
