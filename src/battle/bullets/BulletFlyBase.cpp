/*
 * Holds the small look-ups and moves that the flights share, working on the bullet's own transform
 * by reference.
 */
#include "src/battle/bullets/BulletFlyBase.h"

#include "src/battle/PawnType.h"
#include "src/battle/bullets/BulletScript.h"
#include "src/battle/pawns/PawnScript.h"
#include "src/battle/pawns/PawnTool.h"

namespace thimbra {

BulletFlyBase::BulletFlyBase(BulletScript& bullet, const BulletScriptParam& param)
    : bullet_(bullet), param_(param), transform_(bullet.GetTransform()) {}

PawnScript* BulletFlyBase::PawnOf(const eng::PhysicsHit& hit) {
    return PawnTool::GetPawnScriptFromHitNode(hit.GetTransform());
}

bool BulletFlyBase::IsDestruction(const PawnScript* pawn) { return pawn && PawnType::IsDestruction(pawn->PawnType); }

eng::Vector3 BulletFlyBase::Horizontal(eng::Vector3 v) {
    v.y = 0;
    return v.Normalized();
}

void BulletFlyBase::FaceAndMoveTo(const eng::Vector3& point) {
    // Turning comes first: once the bullet stands on the point, there is no direction left from it
    // to the point.
    transform_.LookAt(point);
    transform_.SetPosition(point);
}

}  // namespace thimbra
