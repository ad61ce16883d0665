/*
 * Registers by name what pawn templates and animation assets refer to: component types with their
 * settable fields, a fallback character shader, a state hook and key-frame receivers.
 * RegisterPawnComponents is the entry and runs these steps once per process. Fields that name a
 * child object go through setters taking path strings, since a template holds text where the
 * component holds a reference; plain values are written straight to the member.
 */
#include "src/battle/pawns/PawnComponents.h"

#include <string>

#include "engine/animation/AnimationComponents.h"
#include "engine/animation/AnimationEventReceivers.h"
#include "engine/animation/StateHook.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/input/InputComponents.h"
#include "engine/navigation/NavigationComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Shader.h"
#include "src/battle/pawns/MasterScript.h"
#include "src/battle/pawns/MonsterMeleeColliderScript.h"
#include "src/battle/pawns/MonsterScript.h"
#include "src/battle/pawns/PetScript.h"
#include "src/battle/pawns/PawnIdleStateScript.h"
#include "src/battle/pawns/PawnMaterialSet.h"
#include "src/battle/pawns/PawnScript.h"

namespace thimbra {
namespace {

eng::MaterialValue Number(float value) { return {eng::MaterialValue::Kind::Float, value, {}, nullptr}; }
eng::MaterialValue Colour(eng::Color value) {
    return {eng::MaterialValue::Kind::Vector, 0, {value.r, value.g, value.b, value.a}, nullptr};
}
eng::MaterialValue Texture() { return {eng::MaterialValue::Kind::Texture, 0, {}, nullptr}; }

void RegisterCharacterShader() {
    // This check runs once, so content has to register its own shader before the first
    // RegisterPawnComponents call to take precedence.
    if (eng::Shader::Find(PawnMaterialSet::kShaderName)) return;
    eng::ShaderDescription description;
    description.passes = {"Base", PawnMaterialSet::kOutlinePass};
    // The defaults describe a pawn at rest: rim power 0 as after a hit flash, dissolve rate 0 for
    // whole, and the edge width that PawnDissolve::Reset restores.
    description.properties = {{"_MainTex", Texture()},      {"_Color", Colour(eng::Color::White())},
                              {"_RimColor", Colour(eng::Color::White())}, {"_RimPower", Number(0)},
                              {"_DissolveRate", Number(0)}, {"_EdgeWidth", Number(0.02f)}};
    eng::Shader::Register(PawnMaterialSet::kShaderName, std::move(description));
}

void RegisterPawnScript() {
    auto registration = eng::ComponentRegistry::Instance().Register<PawnScript>("PawnScript");
    registration.Field("PawnType", &PawnScript::PawnType)
        .Field("PawnID", &PawnScript::PawnID)
        .Field("Movable", &PawnScript::Movable)
        .Field<std::vector<std::string>>("Weapon",
                                         [](PawnScript& pawn, const std::vector<std::string>& paths) {
                                             pawn.SetWeaponPaths(paths);
                                         });
    std::vector<std::string> attachFields = {"Shadow", "FixedRotation", "BossRoarMuzzle", "Muzzle"};
    // Starts at 1 because entry 0 is the plain Muzzle above; a count of 10 ends at Muzzle9. The
    // names have to match those in BindAttachPoints for templates and scripts to agree.
    for (int i = 1; i < PawnScript::kMuzzleCount; ++i) attachFields.push_back("Muzzle" + std::to_string(i));
    for (const std::string& field : attachFields) {
        // The name is captured by value because the setter outlives this loop and its list.
        registration.Field<std::string>(field, [field](PawnScript& pawn, const std::string& path) {
            pawn.SetAttachPath(field, path);
        });
    }
}

void RegisterKindComponents() {
    auto& registry = eng::ComponentRegistry::Instance();
    registry.Register<MasterScript>("MasterScript");
    registry.Register<MonsterScript>("MonsterScript")
        .Field<std::string>("meleeCollider",
                            [](MonsterScript& monster, const std::string& path) { monster.SetMeleeColliderPath(path); });
    registry.Register<MonsterMeleeColliderScript>("MonsterMeleeColliderScript");
    registry.Register<PetScript>("PetScript").Field("FollowAngle", &PetScript::FollowAngle);
}

// The engine's component types that pawn templates are made of.
void RegisterEngineComponents() {
    eng::RegisterPhysicsComponents();
    eng::RegisterRenderComponents();
    eng::RegisterAnimationComponents();
    eng::RegisterNavigationComponents();
    eng::RegisterInputComponents();
}

void RegisterAnimationHooks() {
    eng::StateHookRegistry::Instance().Register<PawnIdleStateScript>(PawnIdleStateScript::kHookName);
    auto& receivers = eng::AnimationEventReceivers::Instance();
    // Scripts can call the same four methods by the same names, so a key frame and a script take
    // one path.
    receivers.Register("AnimHit", &PawnScript::AnimHit);
    receivers.Register("AnimOperate", &PawnScript::AnimOperate);
    receivers.Register("AnimMoveStart", &PawnScript::AnimMoveStart);
    receivers.Register("AnimRoar", &PawnScript::AnimRoar);
}

}  // namespace

void RegisterPawnComponents() {
    // The initialiser of the static runs on the first call only, and a concurrent caller waits for
    // it. None of the steps may call back into this function, as re-entering the initialiser is
    // undefined behaviour.
    static const bool registered = [] {
        RegisterEngineComponents();
        RegisterCharacterShader();
        RegisterPawnScript();
        RegisterKindComponents();
        RegisterAnimationHooks();
        return true;
    }();
    (void)registered;
}

}  // namespace thimbra
