/*
 * Chooses the sweep radius: a script patch's answer first, then a positive Radius, then the
 * default from BattleData.
 */
#include "src/battle/bullets/LaserParam.h"

#include "engine/script/PatchCall.h"
#include "src/battle/BattleData.h"

namespace thimbra {
namespace {
const eng::bind::PatchSlot kPatchHitRadius{"LaserParam", "HitRadius"};
}  // namespace

float LaserParam::HitRadius() const {
    if (auto patched = kPatchHitRadius.Run<float>(*this)) return *patched;
    return Radius > 0 ? Radius : BattleData::BulletRadius;
}

}  // namespace thimbra
