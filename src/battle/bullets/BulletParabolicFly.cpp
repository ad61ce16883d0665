#include "src/battle/bullets/BulletParabolicFly.h"

#include <cmath>

#include "src/battle/BattleData.h"
#include "src/battle/Layer.h"
#include "src/battle/bullets/BulletScript.h"
#include "engine/script/PatchCall.h"

namespace thimbra {
namespace {
eng::bind::PatchSlot kPatchUpdate{"BulletParabolicFly", "Update"};
eng::bind::PatchSlot kPatchPass{"BulletParabolicFly", "Pass"};
constexpr int kWallMask = 1 << Layer::TileWall;
}  // namespace

BulletParabolicFly::BulletParabolicFly(BulletScript& bullet, const BulletScriptParam& param, float now)
    : BulletTypedFly(bullet, param), startPosition_(Position()), startTime_(now) {
    const eng::Vector3 toTarget = param.TargetPosition - startPosition_;
    const float flightTime = std::sqrt(toTarget.x * toTarget.x + toTarget.z * toTarget.z) / param.Speed;
    // A target straight below (or no speed) has no flight time: the bullet then just drops.
    if (flightTime > 0 && std::isfinite(flightTime)) {
        verticalSpeed_ = (toTarget.y + flightTime * flightTime * BattleData::BulletGravity * 0.5f) / flightTime;
    }
    horizontalDirection_ = Horizontal(toTarget);
}

BulletFlyResult BulletParabolicFly::Step(const BulletFlyTime& time) {
    // A script's replacement raises what it finds itself; nothing of the flight is touched after it.
    if (kPatchUpdate.Run(this)) return {};
    const float t = time.now - startTime_;
    const float along = param_.Speed * t;
    const float rise = t * (2 * verticalSpeed_ - t * BattleData::BulletGravity) * 0.5f;
    eng::Vector3 next{startPosition_.x + along * horizontalDirection_.x, startPosition_.y + rise,
                      startPosition_.z + along * horizontalDirection_.z};
    if (next.y - kHeightLimit > 0) next.y = (next.y - kHeightLimit) * kHeightLimitRate + kHeightLimit;

    const eng::Vector3 move = next - Position();
    const int mask = rise > 0 ? param_.TargetLayerMask & ~kWallMask : param_.TargetLayerMask;
    eng::PhysicsHit hit;
    const bool found = bullet_.CheckHit(first_, move.Normalized(), hit, move.Length(), mask);
    // A step in the frame of Init is still at the muzzle, at height 0 for a shot from the ground: not a landing.
    const bool landed = t > 0 && next.y <= 0 && !found;
    if (landed) next.y = 0;
    FaceAndMoveTo(next);
    BulletFlyResult result;
    if (landed) {
        result.AddHit(nullptr, next, eng::Vector3::Forward(), 0, 0, true);
        result.AddMoveEnd(next);
    } else if (found) {
        result.AddHit(PawnOf(hit), hit.point, hit.normal, 0, 0, true);
        result.AddMoveEnd(next);
    } else if (along > param_.MaxDistance) {
        result.AddMoveEnd(next);
    }
    first_ = false;
    return result;
}

BulletFlyResult BulletParabolicFly::Pass(const eng::Vector3& dir, float) {
    if (kPatchPass.Run(this, dir)) return {};
    BulletFlyResult result;
    result.AddMoveEnd(Position());
    return result;
}

}  // namespace thimbra
