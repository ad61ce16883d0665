#pragma once

#include <optional>

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace eng {
class Transform;
}

namespace thimbra {

class PawnScript;

// A skill charge: an effect object stretches from where the pawn stood along the pawn's attack direction
// (read every frame) like a growing line, distance / chargeTime per second, and stops growing at what the
// block mask holds (a ray at height 1). The effect keeps length 1 until the line is longer than that. The
// charge is over once more than chargeTime has passed (at once for a charge time of 0 or less).
class PawnSkillCharge {
public:
    explicit PawnSkillCharge(PawnScript& pawn) : pawn_(pawn) {}

    void Start(eng::Transform* effect, int blockLayer, float chargeTime, float distance);
    // One frame; the end point (origin + unit direction × the distance reached) when the charge is over.
    std::optional<eng::Vector3> Advance(float deltaTime);
    void Stop();

    bool IsRunning() const { return running_; }
    float CurrentDistance() const { return current_; }
    const eng::Vector3& Origin() const { return origin_; }

private:
    PawnScript& pawn_;
    bool running_ = false;
    eng::Ref<eng::Transform> effect_;
    int blockLayer_ = 0;
    float chargeTime_ = 0;
    float distance_ = 0;
    float elapsed_ = 0;
    eng::Vector3 origin_;
    float current_ = 0;
};

}  // namespace thimbra
