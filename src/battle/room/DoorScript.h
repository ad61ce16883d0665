#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace eng {
class Collider;
}

namespace thimbra {

// A room exit: its trigger reports the player character (a collider on the Player layer) standing in it,
// every TriggerInterval at most, and leaving it. The step on which he comes in counts as one he stands in.
class DoorScript : public eng::Component {
public:
    static constexpr float TriggerInterval = 0.5f;

    eng::Event<> onTrigger;
    eng::Event<> onTriggerExit;

    // Puts the door on the IgnoreRaycast layer with its collider a trigger, switched on or off.
    void Init(bool enable);

    eng::Collider* DoorCollider() const;
    float LastTriggerTime() const { return lastTriggerTime_; }

    void OnCreate() override;
    void OnTriggerEnter(eng::Collider& other) override { OnTriggerStay(other); }
    void OnTriggerStay(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;

private:
    eng::Ref<eng::Collider> collider_;
    float lastTriggerTime_ = 0;
};

}  // namespace thimbra
