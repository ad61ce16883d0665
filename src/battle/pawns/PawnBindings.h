#pragma once

#include "engine/script/BindingRegistry.h"

namespace thimbra {

// The pawn surface for scripts: PawnScript (fields, attach points, events, operations, its Skill), PawnSkill,
// PawnTool and the PawnIdleStateScript hook (bound so that patches can receive it), and the three below.
void BindPawnScripts(eng::bind::BindingRegistry& registry);
// MonsterScript with MonsterAnim, the move strategies behind IMonsterMove, MoveResult, the melee collider
// script and the NavAgent as far as scripts look at it.
void BindMonsterScripts(eng::bind::BindingRegistry& registry);
// MasterScript with MasterAnim, MasterMoveRepulsed, PawnPusher and its PushResult.
void BindMasterScripts(eng::bind::BindingRegistry& registry);
// PetScript with PetAnim, PetMoveNavigation behind IPetMove, and PuppetTool.
void BindPetScripts(eng::bind::BindingRegistry& registry);
// Adds the battle vocabulary and BindPawnScripts to every Lua environment made from now on, and registers
// the pawn component types for templates.
void AddPawnScriptBindings();

}  // namespace thimbra
