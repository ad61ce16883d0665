/*
 * Applies the look through a PawnMaterialSet built for this call; null is ignored.
 */
#include "src/battle/pawns/PuppetTool.h"

#include "src/battle/pawns/PawnMaterialSet.h"

namespace thimbra {

void PuppetTool::SetPuppetMaterial(eng::SceneObject* node) {
    if (node) PawnMaterialSet(*node).SetPuppetLook();
}

}  // namespace thimbra
