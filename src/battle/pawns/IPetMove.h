#pragma once

#include "src/battle/pawns/MoveResult.h"

namespace thimbra {

// The pet's movement strategy, advanced once per frame with the frame time until the move's time runs out.
class IPetMove {
public:
    virtual ~IPetMove() = default;
    virtual MoveResult Update(float deltaTime) = 0;
    virtual void Stop() = 0;
};

}  // namespace thimbra
