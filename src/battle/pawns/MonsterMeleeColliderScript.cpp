/*
 * Turns the physics step's repeated trigger contacts into spaced reports to the monster. Each
 * contact passes the checks from cheap to costly: monster still there, interval over, other side a
 * player; then a ray looks for the contact point.
 */
#include "src/battle/pawns/MonsterMeleeColliderScript.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsHit.h"
#include "engine/physics/PhysicsWorld.h"
#include "src/battle/BattleData.h"
#include "src/battle/Layer.h"
#include "src/battle/PawnType.h"
#include "src/battle/pawns/MonsterScript.h"
#include "src/battle/pawns/PawnScript.h"
#include "src/battle/pawns/PawnTool.h"

namespace thimbra {
namespace {
constexpr float kRayHeight = 1;
constexpr float kRayLength = 5;
}  // namespace

void MonsterMeleeColliderScript::Init(MonsterScript* monster) {
    monster_ = monster;
    lastReport_ = 0;
}

void MonsterMeleeColliderScript::OnTriggerStay(eng::Collider& other) {
    MonsterScript* monster = monster_.Get();
    if (!monster) return;
    const float now = eng::Engine::Get().GetClock().Time();
    // The interval is shared by all colliders in the trigger, and a contact dropped here leaves
    // the timer alone.
    if (now - lastReport_ < BattleData::MonsterMeleeAttackInterval) return;
    const PawnScript* pawn = PawnTool::GetPawnScriptFromHitNode(&other.GetTransform());
    if (!pawn || !PawnType::IsPlayer(pawn->PawnType)) return;
    const eng::Vector3 melee = GetTransform().Position();
    const eng::Vector3 target = other.GetTransform().Position();
    const eng::Vector3 level{target.x - melee.x, 0, target.z - melee.z};
    eng::PhysicsHit hit;
    eng::Vector3 point = target;
    eng::Vector3 normal = eng::Vector3::Up();
    // The ray runs flat at height 1 and tests the Player layer alone; on a miss the defaults set
    // above stand.
    if (eng::PhysicsWorld::Of(eng::Engine::Get())
            .Raycast({melee.x, kRayHeight, melee.z}, level, kRayLength, 1 << Layer::Player, &hit)) {
        point = hit.point;
        normal = hit.normal;
    }
    // Set before the listeners run, so the next interval counts from this report.
    lastReport_ = now;
    monster->onCollideMaster.Invoke(point, normal);
}

}  // namespace thimbra
