/*
 * Publishes the pawn classes to Lua and fixes the names under which scripts reach them.
 * AddPawnScriptBindings is the entry: it adds the battle bindings, registers the component types
 * for templates and hands BindPawnScripts over as a callback. That callback first calls the
 * monster, master and pet binders and then binds the shared pawn classes itself. The quoted names
 * are the contract with the scripts: a C++ member may be renamed freely, but changing a string
 * breaks the scripts that use it.
 */
#include "src/battle/pawns/PawnBindings.h"

#include <string>

#include "src/battle/pawns/MonsterScript.h"
#include "src/battle/pawns/PawnComponents.h"
#include "src/battle/pawns/PawnIdleStateScript.h"
#include "src/battle/pawns/PawnScript.h"
#include "src/battle/pawns/PawnSkill.h"
#include "src/battle/pawns/PawnTool.h"
#include "engine/script/ClassBuilder.h"
#include "src/battle/BattleBindings.h"
#include "engine/script/ScriptBindings.h"

namespace thimbra {
namespace {

using SceneObjectRef = eng::Ref<eng::SceneObject>;

// Takes the builder by reference, so the attach points join the PawnScript binding that
// BindPawnScripts has begun. Templates set the same names as paths, through RegisterPawnScript;
// scripts get the members themselves.
void BindAttachPoints(eng::bind::ClassBuilder<PawnScript>& builder) {
    builder.Field("Shadow", &PawnScript::Shadow)
        .Field("FixedRotation", &PawnScript::FixedRotation)
        .Field("BossRoarMuzzle", &PawnScript::BossRoarMuzzle)
        .Field("Weapon", &PawnScript::Weapon);
    for (int i = 0; i < PawnScript::kMuzzleCount; ++i) {
        // Both lambdas copy the index because they outlive the loop; a reference to the counter
        // would dangle by the time a script reads a muzzle.
        const std::size_t index = std::size_t(i);
        // Entry 0 keeps the bare name, so Muzzle reaches Muzzles[0] and Muzzle3 reaches
        // Muzzles[3].
        builder.Property(
            i == 0 ? std::string("Muzzle") : "Muzzle" + std::to_string(i),
            [index](const PawnScript& pawn) { return pawn.Muzzles[index]; },
            [index](PawnScript& pawn, const SceneObjectRef& muzzle) { pawn.Muzzles[index] = muzzle; });
    }
}

}  // namespace

void BindPawnScripts(eng::bind::BindingRegistry& registry) {
    BindMonsterScripts(registry);
    BindMasterScripts(registry);
    BindPetScripts(registry);
    eng::bind::ClassBuilder<PawnSkill>(registry, "PawnSkill")
        .Method("Charge", &PawnSkill::Charge)
        .Method("Move", &PawnSkill::Move)
        .Method("Stop", &PawnSkill::Stop);
    // Named, unlike the other builders here, because BindAttachPoints goes on with it further
    // down.
    eng::bind::ClassBuilder<PawnScript> pawn(registry, "PawnScript");
    pawn.Base<eng::Component>()
        .Field("PawnType", &PawnScript::PawnType)
        .Field("PawnID", &PawnScript::PawnID)
        .Field("Movable", &PawnScript::Movable)
        .Event("onAnimHit", &PawnScript::onAnimHit)
        .Event("onAnimMoveStart", &PawnScript::onAnimMoveStart)
        .Event("onAnimReset", &PawnScript::onAnimReset)
        .Event("onAnimOperate", &PawnScript::onAnimOperate)
        .Event("onAnimRoar", &PawnScript::onAnimRoar)
        .Event("onSkillChargeOver", &PawnScript::onSkillChargeOver)
        .Event("onSkillMoveOver", &PawnScript::onSkillMoveOver)
        .Method("Init", &PawnScript::Init)
        .Method("ShowHitFlash", &PawnScript::ShowHitFlash)
        .Method("ShowHitFlashAndScale", &PawnScript::ShowHitFlashAndScale)
        .Method("ShowWaitDeadFlash", &PawnScript::ShowWaitDeadFlash)
        .Method("Dispose", &PawnScript::Dispose)
        .Method("GetMuzzle", &PawnScript::GetMuzzle)
        .Method("GetAttackPosition", &PawnScript::GetAttackPosition)
        .Method("GetPosition", &PawnScript::GetPosition)
        .Method("GetAttackDirection", &PawnScript::GetAttackDirection)
        .Method("AnimHit", &PawnScript::AnimHit)
        .Method("AnimOperate", &PawnScript::AnimOperate)
        .Method("AnimMoveStart", &PawnScript::AnimMoveStart)
        .Method("AnimRoar", &PawnScript::AnimRoar)
        .Method("DeadDissolve", &PawnScript::DeadDissolve)
        .Method("ResetDeadDissolve", &PawnScript::ResetDeadDissolve)
        .Method("AppearDissolve", &PawnScript::AppearDissolve)
        .Method("HideShadow", &PawnScript::HideShadow)
        .Method("CheckRoundHit", &PawnScript::CheckRoundHit)
        .Method("UseWeapon", &PawnScript::UseWeapon)
        .Property("Skill", &PawnScript::Skill);
    BindAttachPoints(pawn);

    eng::bind::ClassBuilder<PawnTool>(registry, "PawnTool")
        .StaticFunction("GetPawnScriptFromHitNode", &PawnTool::GetPawnScriptFromHitNode);
    // Bound without members, so a script can pass the hook on but finds nothing of its own to call
    // on it.
    eng::bind::ClassBuilder<PawnIdleStateScript>(registry, "PawnIdleStateScript");
}

void AddPawnScriptBindings() {
    AddBattleScriptBindings();
    RegisterPawnComponents();
    eng::bind::ScriptBindings::Add("pawns", BindPawnScripts);
}

}  // namespace thimbra
