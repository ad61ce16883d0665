#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace eng {
class Collider;
}

namespace thimbra {

// A damaging area (spikes, fire, a charge zone): its trigger reports the player character standing in it,
// at most once per interval, on the physics steps. The player is the pawn of kind "Player" that the hit-node
// lookup finds for the touching collider; the step on which he comes in counts as one he stands in.
class TrapScript : public eng::Component {
public:
    eng::Event<> onCollideMaster;

    void Init(float interval);
    // The trap's local scale becomes (radius, radius, radius).
    void ResizeSphere(float radius);
    // The box collider (nothing without one) becomes x wide, 2 high, reaching from x/2 behind the origin to
    // max(z, x) - x/2 in front of it.
    void ResizeCube(float x, float z);

    float Interval() const { return interval_; }
    float LastReportTime() const { return lastReportTime_; }

    void OnTriggerEnter(eng::Collider& other) override { OnTriggerStay(other); }
    void OnTriggerStay(eng::Collider& other) override;

private:
    float interval_ = 0;
    float lastReportTime_ = 0;
};

}  // namespace thimbra
