/*
 * Flies a bullet along a cubic curve with a randomly bent middle, placing it by elapsed time
 * rather than by adding up steps. The constructor fixes the curve, the start time and the duration
 * from where the bullet stands at that moment. Each step then samples the curve, sweeps the
 * straight line from the current position to the sample, and either ends on a pawn or moves on.
 */
#include "src/battle/bullets/BulletBezierFly.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/SceneObject.h"
#include "src/battle/Layer.h"
#include "src/battle/BattleRandom.h"
#include "src/battle/bullets/BulletScript.h"
#include "src/battle/pawns/PawnScript.h"

namespace thimbra {
namespace {

constexpr float kMinBendHeight = 0.3f;

std::vector<eng::Vector3> MakeControlPoints(const eng::Vector3& start, const eng::Vector3& end) {
    const float distance = eng::Distance(start, end);
    eng::Vector3 bend = BattleRandom::OnUnitSphere();
    // The absolute value turns a downward bend upward and the floor keeps it from lying flat: over
    // a distance of 10 the second control point is at least 3 above the start.
    bend.y = std::max(std::fabs(bend.y), kMinBendHeight);
    return {start, start + bend * distance, eng::LerpUnclamped(start, end, 0.8f) + bend * distance * 0.4f, end};
}

}  // namespace

BulletBezierFly::BulletBezierFly(BulletScript& bullet, const BulletScriptParam& param, float now)
    : BulletTypedFly(bullet, param), hitMask_(param.TargetLayerMask & ~Layer::BulletBlockLayer), startTime_(now) {
    const eng::Vector3 start = Position();
    const eng::Vector3 end{param.TargetPosition.x, kEndHeight, param.TargetPosition.z};
    curve_ = BezierMaker(MakeControlPoints(start, end));
    totalTime_ = eng::Distance(start, end) / param.Speed;
}

BulletFlyResult BulletBezierFly::Step(const BulletFlyTime& time) {
    // A curve of no length (or an endless time) cannot divide; it counts as over at once.
    const float progress =
        totalTime_ > 0 ? (time.now - startTime_) / totalTime_ : std::numeric_limits<float>::infinity();
    const eng::Vector3 next = curve_.Bezier(std::min(progress, 1.0f));
    const eng::Vector3 move = next - Position();
    eng::PhysicsHit hit;
    PawnScript* pawn = nullptr;
    if (bullet_.CheckHit(false, move.Normalized(), hit, move.Length(), hitMask_) && hit.Object()) {
        pawn = hit.Object()->GetComponent<PawnScript>();
    }
    BulletFlyResult result;
    if (pawn) {
        FaceAndMoveTo(hit.point);
        result.AddHit(pawn, hit.point, hit.normal, 0, 0, true);
        result.AddMoveEnd(hit.point);
        return result;
    }
    FaceAndMoveTo(next);
    // Strictly above 1, so a step that lands exactly on 1 reaches the end point but reports it
    // only on the next step.
    if (progress > 1) {
        result.AddHit(nullptr, next, eng::Vector3::Forward(), 0, 0, true);
        result.AddMoveEnd(next);
    }
    return result;
}

}  // namespace thimbra
