#pragma once

#include "engine/math/Quaternion.h"
#include "src/battle/bullets/BulletFlyBase.h"

namespace thimbra {

// What the wave and spiral flights share: a course computed in a local frame whose x axis is the bullet's
// Direction, laid from the start point; both parameters come with a default for values that are not positive.
class BulletWaveFlyBase : public BulletTypedFly {
protected:
    BulletWaveFlyBase(BulletScript& bullet, const BulletScriptParam& param, float now, float defaultA,
                      float defaultB);

    eng::Vector3 ToWorld(const eng::Vector3& local) const { return rotation_ * local + startPosition_; }
    // Sweeps from the bullet to the next point; true with the hit when something is in between.
    bool CheckMove(const eng::Vector3& next, eng::PhysicsHit& hit);

    eng::Vector3 startPosition_;
    float startTime_;
    float a_;
    float b_;
    eng::Quaternion rotation_;
};

}  // namespace thimbra
