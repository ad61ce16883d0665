#pragma once

#include "engine/math/Vector3.h"
#include "src/battle/pawns/IPetMove.h"

namespace thimbra {

class PetScript;

// The pet's straight walk in one level direction at a fixed speed, each step guarded against the collide
// mask. A blocked step leaves the pet where it stands; the walk goes on until the move's time runs out.
class PetMoveToDir : public IPetMove {
public:
    PetMoveToDir(PetScript& pet, const eng::Vector3& direction, float speed, int collideMask);

    MoveResult Update(float deltaTime) override;
    void Stop() override;

private:
    PetScript& pet_;
    eng::Vector3 direction_;
    float speed_;
    int collideMask_;
};

}  // namespace thimbra
