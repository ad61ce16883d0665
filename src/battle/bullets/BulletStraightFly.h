#pragma once

#include "src/battle/bullets/BulletFlyBase.h"
#include "src/battle/bullets/IBulletFly.h"

namespace thimbra {

// Type 1: a straight line with pierce, bounce, pass and acceleration. FlyParam1 is the distance flown at the
// start speed before FlyParam2 (units/s², negative slows, never below BattleData::BulletMinSpeed) applies.
// With TileWall in the mask walls are found by a thin ray and everything else by the sphere, the nearer
// winning (the sphere on a tie, so a pawn beside a wall is hit).
class BulletStraightFly : public IBulletFly, private BulletFlyBase {
public:
    BulletStraightFly(BulletScript& bullet, const BulletScriptParam& param);

    void Update() override;
    void Pass(const eng::Vector3& dir) override;

    float Speed() const { return speed_; }
    const eng::Vector3& Direction() const { return param_.Direction; }

private:
    bool FindHit(float moveDis, eng::PhysicsHit& hit);
    // Reports the contact; false when it is the pawn just pierced, which the frame treats as no hit.
    bool HandleHit(const eng::PhysicsHit& hit);

    eng::Vector3 startPosition_;
    float startTime_;
    float speed_;
    float boostTime_;
    float acceleration_;
    int bounceCount_;
    int pierceCount_ = 0;
    int passCount_ = 0;
    int totalPassCount_;
    int piercePawnId_ = 0;
};

}  // namespace thimbra
