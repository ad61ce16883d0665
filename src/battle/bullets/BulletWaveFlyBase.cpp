/*
 * Fixes the local frame of a wave course at launch and sweeps the straight line between two points
 * of it, so a bend within one frame is not followed.
 */
#include "src/battle/bullets/BulletWaveFlyBase.h"

#include "src/battle/bullets/BulletScript.h"

namespace thimbra {

BulletWaveFlyBase::BulletWaveFlyBase(BulletScript& bullet, const BulletScriptParam& param, float now,
                                     float defaultA, float defaultB)
    : BulletTypedFly(bullet, param),
      startPosition_(Position()),
      startTime_(now),
      a_(param.FlyParam1 > 0 ? param.FlyParam1 : defaultA),
      b_(param.FlyParam2 > 0 ? param.FlyParam2 : defaultB),
      rotation_(eng::Quaternion::FromToRotation(eng::Vector3::Right(), param.Direction)) {}

bool BulletWaveFlyBase::CheckMove(const eng::Vector3& next, eng::PhysicsHit& hit) {
    const eng::Vector3 move = next - Position();
    // Reads first_ but leaves it set; the flight's Step has to clear it afterwards.
    return bullet_.CheckHit(first_, move.Normalized(), hit, move.Length(), param_.TargetLayerMask);
}

}  // namespace thimbra
