#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector3.h"
#include "src/battle/bullets/LaserParam.h"

namespace thimbra {

// A laser held on a pawn's muzzle for Time seconds. At most every BattleData::LaserHitInterval (per laser,
// not per pawn) it sweeps Length along its forward axis and reports every pawn inside, walls or not; a sweep
// that touches anything restarts the interval. When the time is over it raises move end every frame until
// the scripts recycle it. Main thread only; without a muzzle (after Dispose) it does nothing.
class LaserScript : public eng::Component {
public:
    eng::Event<> onMoveEnd;
    eng::Event<int, eng::Vector3, eng::Vector3> onHit;  // pawnID, point, normal

    // Copies param (after fixing a radius that is not positive in the caller's object too).
    void Init(eng::SceneObject* muzzle, eng::SceneObject* laserFx, LaserParam& param);
    void Dispose();

    const LaserParam& Param() const { return param_; }

    void OnFrame() override;

private:
    void SweepForHits(float now);

    eng::Ref<eng::SceneObject> muzzle_;
    eng::Ref<eng::SceneObject> laserFx_;
    LaserParam param_;
    float startTime_ = 0;
    float lastHitTime_ = 0;
};

}  // namespace thimbra
