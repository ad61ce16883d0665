#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace thimbra {

class IFxFly;

// Moves an effect object in a straight line: endlessly in a direction, or towards a point for the time the
// way takes at its speed. Main thread only.
class FxScript : public eng::Component {
public:
    FxScript();
    ~FxScript() override;

    // Puts the effect at from, facing along dir, and flies it on without end.
    void MoveDir(const eng::Vector3& from, const eng::Vector3& dir, float speed);
    // Puts the effect at from, facing to, and flies it towards to until |to - from| / speed has passed.
    void MoveTargetPos(const eng::Vector3& from, const eng::Vector3& to, float speed);
    void Stop();
    // Clears the flight and removes this component from its object.
    void Dispose();
    // The frame step: one frame of the flight, cleared once it is over.
    void Update();

    IFxFly* CurrentFly() const { return fly_.get(); }

    void OnFrame() override { Update(); }

private:
    std::unique_ptr<IFxFly> fly_;
};

}  // namespace thimbra
