#pragma once

#include "src/battle/bullets/BezierMaker.h"
#include "src/battle/bullets/BulletFlyBase.h"

namespace thimbra {

// Type 12: a random curve over walls to (TargetPosition.x, kEndHeight, TargetPosition.z) at Speed along the
// chord. Only a collider that itself carries a pawn stops it; at the end point it raises a hit without a
// pawn and move end every frame.
class BulletBezierFly : public BulletTypedFly {
public:
    static constexpr float kEndHeight = 0.1f;

    BulletBezierFly(BulletScript& bullet, const BulletScriptParam& param, float now);

    BulletFlyResult Step(const BulletFlyTime& time) override;
    BulletFlyResult Pass(const eng::Vector3&, float) override { return {}; }

    const BezierMaker& Curve() const { return curve_; }
    float TotalTime() const { return totalTime_; }

private:
    int hitMask_;
    BezierMaker curve_;
    float startTime_;
    float totalTime_;
};

}  // namespace thimbra
