/*
 * Tests a pawn's kind by exact, case-sensitive comparison with the names in PawnType; each test
 * first tries its patch slot, and a result from there is returned in place of the comparison.
 */
#include "src/battle/PawnType.h"

#include "engine/script/PatchCall.h"

namespace thimbra {
namespace {
const eng::bind::PatchSlot kPatchIsPlayer{"PawnType", "IsPlayer"};
const eng::bind::PatchSlot kPatchIsDestruction{"PawnType", "IsDestruction"};
}  // namespace

bool PawnType::IsPlayer(std::string_view pawnType) {
    if (auto patched = kPatchIsPlayer.Run<bool>(pawnType)) return *patched;
    return pawnType == Player;
}

bool PawnType::IsDestruction(std::string_view pawnType) {
    if (auto patched = kPatchIsDestruction.Run<bool>(pawnType)) return *patched;
    return pawnType == Destruction;
}

}  // namespace thimbra
