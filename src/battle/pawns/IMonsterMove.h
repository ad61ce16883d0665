#pragma once

#include "src/battle/pawns/MoveResult.h"

namespace thimbra {

// A monster's movement strategy: made by one of MonsterScript's move operations, advanced once per frame
// with the frame time until the move's time runs out, then stopped. Owned by its monster and replaced whole.
class IMonsterMove {
public:
    virtual ~IMonsterMove() = default;
    virtual MoveResult Update(float deltaTime) = 0;
    // The last step when the move ends or is stopped (not when another move replaces it).
    virtual void Stop() = 0;
    // Whether a hit may throw the monster back while this move runs.
    virtual bool CanBeRepulsed() = 0;
};

}  // namespace thimbra
