#pragma once

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "src/battle/room/IDropItemMove.h"

namespace thimbra {

class DropItemScript;

// The collection of a dropped item: it flies to its collector's position plus an offset (read every frame,
// the collector may move) from BattleData::DropItemCollectSpeed, faster by DropItemCollectAcceleration each
// second, and ends exactly on the goal once a step would reach or pass it. A collector that is gone ends the
// move where the item is.
class DropItemMoveStraight : public IDropItemMove {
public:
    DropItemMoveStraight(DropItemScript& item, eng::Transform& target, const eng::Vector3& offset);

    bool Update(float deltaTime) override;
    void Stop() override;

    float Speed() const { return speed_; }

private:
    eng::Ref<eng::Transform> transform_;
    eng::Ref<eng::Transform> target_;
    eng::Vector3 offset_;
    float speed_;
};

}  // namespace thimbra
