#pragma once

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "src/battle/room/IFxFly.h"

namespace thimbra {

// Straight on in a direction at a speed, without end.
class FxStraightDirFly : public IFxFly {
public:
    FxStraightDirFly(eng::Transform& transform, const eng::Vector3& direction, float speed);

    bool Update(float deltaTime) override;

    const eng::Vector3& Direction() const { return direction_; }

private:
    eng::Ref<eng::Transform> transform_;
    eng::Vector3 direction_;
    float speed_;
};

}  // namespace thimbra
