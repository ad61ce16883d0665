/*
 * Hops from strike to strike instead of flying: between strikes Step returns an empty result and
 * the bullet stays where it is. lastTime_ sets both when the next strike is due and how far it
 * hops, so a late frame makes a longer hop.
 */
#include "src/battle/bullets/BulletTrackThornFly.h"

#include <algorithm>
#include <limits>

#include "engine/core/SceneObject.h"
#include "src/battle/bullets/BulletScript.h"

namespace thimbra {

BulletTrackThornFly::BulletTrackThornFly(BulletScript& bullet, const BulletScriptParam& param, float now)
    : BulletTypedFly(bullet, param),
      interval_(param.FlyParam1),
      direction_(param.Direction),
      startTime_(now),
      lastTime_(startTime_),
      lifetime_(param.MaxDistance / param.Speed) {
    eng::Vector3 grounded = Position();
    grounded.y = 0;
    transform_.SetPosition(grounded);
}

BulletFlyResult BulletTrackThornFly::Step(const BulletFlyTime& time) {
    const float now = time.now;
    BulletFlyResult result;
    if (!first_ && now - lastTime_ < interval_) return result;
    // Checked only when a strike is due: with an interval of 0.5 s and a lifetime of 1.2 s, the
    // end comes at about 1.5 s.
    if (now - startTime_ > lifetime_) {
        result.AddMoveEnd(Position());
        return result;
    }
    // Infinity means no target limits the hop, which then follows the last direction. A target 2
    // units away cuts a hop of 3 to 2, so the strike lands on it.
    float dist = std::numeric_limits<float>::infinity();
    if (const eng::SceneObject* target = bullet_.TrackTarget()) {
        eng::Vector3 toTarget = target->GetTransform().Position() - Position();
        toTarget.y = 0;
        dist = toTarget.Length();
        direction_ = toTarget.Normalized();
    }
    const float step = first_ ? 1.0f : std::min(dist, (now - lastTime_) * param_.Speed);
    const eng::Vector3 strike = Position() + direction_ * step;
    eng::SceneObject& object = transform_.Owner();
    object.SetActive(false);
    object.SetActive(true);
    transform_.SetPosition(strike);
    result.AddHit(nullptr, strike + eng::Vector3::Up(), eng::Vector3::Up(), 0, 0, true);
    lastTime_ = now;
    first_ = false;
    return result;
}

}  // namespace thimbra
