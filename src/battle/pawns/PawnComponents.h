#pragma once

namespace thimbra {

// Makes the pawn types available to templates and animation assets: the "PawnScript" component (fields
// "PawnType", "PawnID", "Movable", the attach points "Shadow", "FixedRotation", "Muzzle", "Muzzle1".."Muzzle9",
// "BossRoarMuzzle" as paths below the pawn, and "Weapon" as a list of paths), "MasterScript", "MonsterScript"
// (its "meleeCollider" a path below the monster), "MonsterMeleeColliderScript", "PetScript" ("FollowAngle"),
// the engine's physics, render, animation, navigation and input components pawn templates use, the state hook
// "PawnIdleStateScript", the key-frame receivers AnimHit, AnimOperate, AnimMoveStart and AnimRoar, and the
// "Thimbra/Character" shader when no content registered it first. Calling it again changes nothing.
void RegisterPawnComponents();

}  // namespace thimbra
