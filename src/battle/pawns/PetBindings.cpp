/*
 * Makes the pet, its animation, its two moves and the puppet look reachable from scripts under
 * fixed text names. Scripts depend on these strings, not on the C++ names, so a member can be
 * renamed freely while a changed string breaks its callers.
 */
#include "engine/navigation/NavAgent.h"
#include "engine/script/ClassBuilder.h"
#include "src/battle/pawns/CapsuleMoveBinding.h"
#include "src/battle/pawns/IPetMove.h"
#include "src/battle/pawns/PawnBindings.h"
#include "src/battle/pawns/PetAnim.h"
#include "src/battle/pawns/PetMoveNavigation.h"
#include "src/battle/pawns/PetMoveToDir.h"
#include "src/battle/pawns/PetScript.h"
#include "src/battle/pawns/PuppetTool.h"

namespace thimbra {

void BindPetScripts(eng::bind::BindingRegistry& registry) {
    using eng::bind::ClassBuilder;
    // Walk is registered twice because a member pointer does not carry its default argument: the
    // lambda lets scripts call it with one value, walkTime then being 0.
    ClassBuilder<PetAnim>(registry, "PetAnim")
        .Method("Attack", &PetAnim::Attack)
        .Method("Break", &PetAnim::Break)
        .Method("Walk", [](PetAnim& anim, bool walk) { anim.Walk(walk); })
        .Method("Walk", &PetAnim::Walk)
        .Method("SetTrigger", &PetAnim::SetTrigger);
    // CurrentMove hands scripts a pointer of this type. PetScript owns the move, so the pointer is
    // dead once the move ends or is replaced.
    ClassBuilder<IPetMove>(registry, "IPetMove").Method("Update", &IPetMove::Update).Method("Stop", &IPetMove::Stop);
    ClassBuilder<PetMoveNavigation>(registry, "PetMoveNavigation")
        .Base<IPetMove>()
        .Method("Update", &PetMoveNavigation::Update)
        .Method("Stop", &PetMoveNavigation::Stop);
    ClassBuilder<PetMoveToDir>(registry, "PetMoveToDir")
        .Base<IPetMove>()
        .Method("Update", &PetMoveToDir::Update)
        .Method("Stop", &PetMoveToDir::Stop);
    ClassBuilder<PuppetTool>(registry, "PuppetTool").StaticFunction("SetPuppetMaterial", &PuppetTool::SetPuppetMaterial);

    using P = PetScript;
    // PetCapsuleMove has two overloads, so it is bound through CapsuleMoveWithHit with its
    // parameter list as text, not with a plain Method. Update is bound too: a script call makes a
    // step on top of the frame's own.
    ClassBuilder<P>(registry, "PetScript")
        .Base<eng::Component>()
        .Field("FollowAngle", &P::FollowAngle)
        .Event("onMoveEnd", &P::onMoveEnd)
        .Event("onAppearEnd", &P::onAppearEnd)
        .Method("Init", &P::Init)
        .Method("Dispose", &P::Dispose)
        .Method("EnableCollide", &P::EnableCollide)
        .Method("Appear", &P::Appear)
        .Method("Disappear", &P::Disappear)
        .Method("Stop", &P::Stop)
        .Method("MoveNav", &P::MoveNav)
        .Method("MoveToDir", &P::MoveToDir)
        .Method("StartAim", &P::StartAim)
        .Method("StopAim", &P::StopAim)
        .Method("PauseAim", &P::PauseAim)
        .Method("AimRatio", &P::AimRatio)
        .Method("TryAim", &P::TryAim)
        .Method("Rotate", &P::Rotate)
        .RawMethod("PetCapsuleMove", &CapsuleMoveWithHit<P, &P::PetCapsuleMove>, "(Vector3, int)")
        .Method("MeleeAttack", &P::MeleeAttack)
        .Method("SetPuppetMaterial", &P::SetPuppetMaterial)
        .Method("Update", &P::Update)
        .Property("Anim", &P::Anim)
        .Property("NavAgent", &P::NavAgent)
        .Property("Radius", &P::Radius)
        .Property("CurrentMove", &P::CurrentMove)
        .Constant("AimRotateSpeed", P::AimRotateSpeed);
}

}  // namespace thimbra
