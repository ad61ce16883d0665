#pragma once

#include <memory>
#include <vector>

#include "engine/math/Vector3.h"

namespace thimbra {

// One melee hit on a pawn. Shared between the melee code and the scripts (held by shared_ptr), so a
// script that changes a field changes it for everyone holding the record.
struct MeleeHitInfo {
    int PawnID = 0;
    eng::Vector3 Position;  // world point of the contact
    eng::Vector3 Normal;    // surface normal at the contact
};

using MeleeHitInfoList = std::vector<std::shared_ptr<MeleeHitInfo>>;

}  // namespace thimbra
