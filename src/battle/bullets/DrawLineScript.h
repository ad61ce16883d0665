#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "src/battle/bullets/DrawLineParam.h"

namespace thimbra {

// A line from a pawn's muzzle to an end point that runs from Origin along Dir (a whip, a sweeping ray). The
// component's object sits at the muzzle facing the end, its line effect stretched along its forward axis to
// the end; the point and tail effects sit at the end. At most every BattleData::DrawLineHitInterval it
// sweeps the line and reports the pawn of the nearest contact (a wall in front hides the pawn). When the run
// is over it raises move end every frame until recycled. Main thread only; without a muzzle it does nothing.
class DrawLineScript : public eng::Component {
public:
    static constexpr float kHitRadius = 0.4f;

    eng::Event<> onMoveEnd;
    eng::Event<int> onHit;  // pawnID

    void Init(eng::SceneObject* muzzle, eng::SceneObject* lineFx, eng::SceneObject* pointFx, eng::SceneObject* tailFx,
              const DrawLineParam& param);
    void Dispose();

    const DrawLineParam& Param() const { return param_; }
    // Where the running end point is now.
    eng::Vector3 EndPoint() const;

    void OnFrame() override;

private:
    float RunTime() const;
    void CheckForHit(const eng::Vector3& from, const eng::Vector3& line, float now);

    eng::Ref<eng::SceneObject> muzzle_;
    eng::Ref<eng::SceneObject> lineFx_;
    eng::Ref<eng::SceneObject> pointFx_;
    eng::Ref<eng::SceneObject> tailFx_;
    DrawLineParam param_;
    float startTime_ = 0;
    float drawSpeed_ = 0;
    float lastHitTime_ = 0;
};

}  // namespace thimbra
