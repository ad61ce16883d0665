#pragma once

#include <span>
#include <unordered_map>

#include "src/battle/bullets/BulletFlyBase.h"

namespace thimbra {

// Type 13: a bullet that grinds through pawns, moving at Speed x FlyParam1 (0.1 when not positive) in the
// frames after it touched anything. Each pawn is reported at most once per kHitInterval; a wall, the scene
// or water ends the flight without moving into it.
class BulletHitSlowFly : public BulletTypedFly {
public:
    static constexpr float kHitInterval = 0.2f;

    BulletHitSlowFly(BulletScript& bullet, const BulletScriptParam& param);

    BulletFlyResult Step(const BulletFlyTime& time) override;
    BulletFlyResult Pass(const eng::Vector3& dir, float now) override;

private:
    // Adds the hits to report at now; true when one of them was not on a pawn.
    bool AddHits(std::span<const eng::PhysicsHit> hits, float now, BulletFlyResult& result);

    eng::Vector3 startPosition_;
    float speed_;
    float slowRatio_;
    bool lastHit_ = false;
    float totalDistance_ = 0;
    std::unordered_map<int, float> lastReportTime_;  // by PawnID
};

}  // namespace thimbra
