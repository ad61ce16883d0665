/*
 * Works out how fast a drawn line runs, unless a script patch answers instead.
 */
#include "src/battle/bullets/DrawLineParam.h"

#include "engine/script/PatchCall.h"

namespace thimbra {
namespace {
const eng::bind::PatchSlot kPatchDrawSpeed{"DrawLineParam", "DrawSpeed"};
}  // namespace

float DrawLineParam::DrawSpeed() const {
    if (auto patched = kPatchDrawSpeed.Run<float>(*this)) return *patched;
    // DrawDis 6 over DrawTime 2 gives 3.
    return DrawTime > 0 ? DrawDis / DrawTime : 0;
}

}  // namespace thimbra
