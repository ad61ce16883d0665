#pragma once

#include "src/battle/bullets/BulletFlyBase.h"

namespace thimbra {

// Type 1: a straight line with pierce, bounce, pass and acceleration. FlyParam1 is the distance flown at the
// start speed before FlyParam2 (units/s², negative slows, never below BattleData::BulletMinSpeed) applies.
// With TileWall in the mask walls are found by a thin ray and everything else by the sphere, the nearer
// winning (the sphere on a tie, so a pawn beside a wall is hit).
class BulletStraightFly : public BulletTypedFly {
public:
    BulletStraightFly(BulletScript& bullet, const BulletScriptParam& param, float now);

    BulletFlyResult Step(const BulletFlyTime& time) override;
    BulletFlyResult Pass(const eng::Vector3& dir, float now) override;

    float Speed() const { return speed_; }
    const eng::Vector3& Direction() const { return param_.Direction; }

private:
    bool FindHit(float moveDis, eng::PhysicsHit& hit);
    // Moves to the contact and adds it; false when it is the pawn just pierced, which the frame treats as no hit.
    bool HandleHit(const eng::PhysicsHit& hit, BulletFlyResult& result);

    eng::Vector3 startPosition_;
    float startTime_;
    float speed_;
    float boostTime_;
    float acceleration_;
    int bounceCount_;
    int passAllowance_;
    int piercePawnId_ = 0;
};

}  // namespace thimbra
