#pragma once

#include <span>

#include "src/battle/bullets/BulletFlyBase.h"

namespace thimbra {

// Type 5: a beam of MaxDistance that stops 2 short of the first wall, acting every frame without moving:
// every bullet (when the mask has the Bullet layer) and every other thing in it is reported, the nearest
// pawn raises a pass when Pass is set, and a wall raises a bounce until BounceCount is reached (the scripts
// start the bounced beam). The bullet is stretched along its forward axis to the beam's length.
class BulletLaserFly : public BulletTypedFly {
public:
    BulletLaserFly(BulletScript& bullet, const BulletScriptParam& param);

    BulletFlyResult Step(const BulletFlyTime& time) override;
    BulletFlyResult Pass(const eng::Vector3&, float) override { return {}; }

    float Length() const { return length_; }

private:
    void AddHits(std::span<const eng::PhysicsHit> hits, BulletFlyResult& result);

    int bounceCount_;
    int pierceCount_ = 0;
    float length_ = 0;
};

}  // namespace thimbra
