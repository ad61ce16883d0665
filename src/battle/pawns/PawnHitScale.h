#pragma once

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace thimbra {

// The short scale pulse of a hit, counted in frames around the local scale the pawn had when this was made:
// 1.1x at frame 0, 1.3x at 3, 1.1x at 6, back to the default at 9.
class PawnHitScale {
public:
    explicit PawnHitScale(eng::Transform& pawn) : transform_(&pawn), defaultScale_(pawn.LocalScale()) {}

    void Show();
    void Advance();
    bool IsOver() const { return over_; }
    const eng::Vector3& DefaultScale() const { return defaultScale_; }

private:
    eng::Ref<eng::Transform> transform_;
    eng::Vector3 defaultScale_;
    int count_ = 0;
    bool over_ = true;
};

}  // namespace thimbra
