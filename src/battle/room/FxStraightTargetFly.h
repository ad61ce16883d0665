#pragma once

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "src/battle/room/IFxFly.h"

namespace thimbra {

// Straight towards a point at a speed until the time the way takes is up; the effect stays where the last
// step left it (it is not snapped onto the point).
class FxStraightTargetFly : public IFxFly {
public:
    FxStraightTargetFly(eng::Transform& transform, const eng::Vector3& direction, float speed, float endTime);

    bool Update(float deltaTime) override;

    float EndTime() const { return endTime_; }

private:
    eng::Ref<eng::Transform> transform_;
    eng::Vector3 direction_;
    float speed_;
    float endTime_;
};

}  // namespace thimbra
