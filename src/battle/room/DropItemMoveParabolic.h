#pragma once

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "src/battle/room/IDropItemMove.h"

namespace thimbra {

class DropItemScript;

// The throw of a dropped item: an arc under BattleData::DropItemGravity from where it is to the target's x
// and z in moveTime seconds (after a delay), coming back to its start height, then bounces that each take
// half the time and cover a quarter of the ground of the arc before, until the vertical speed at a touch is
// below DropItemBounceMinSpeed. The item never goes below y = 0.
class DropItemMoveParabolic : public IDropItemMove {
public:
    DropItemMoveParabolic(DropItemScript& item, const eng::Vector3& target, float delayTime, float moveTime);

    bool Update(float deltaTime) override;
    void Stop() override;

    float MoveTime() const { return moveTime_; }
    float VerticalSpeed() const { return verticalSpeed_; }
    float HorizontalSpeed() const { return horizontalSpeed_; }
    float StartTime() const { return startTime_; }

private:
    eng::Ref<eng::Transform> transform_;
    eng::Vector3 start_;
    eng::Vector3 direction_;
    float startTime_;
    float moveTime_;
    float verticalSpeed_;
    float horizontalSpeed_;
};

}  // namespace thimbra
