/*
 * Looks up the pawn for a struck object, choosing by layer where to search.
 */
#include "src/battle/pawns/PawnTool.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "src/battle/Layer.h"
#include "src/battle/pawns/PawnScript.h"

namespace thimbra {

PawnScript* PawnTool::GetPawnScriptFromHitNode(const eng::Transform* node) {
    if (!node) return nullptr;
    if (node->Owner().Layer() != Layer::Player) return node->Owner().GetComponent<PawnScript>();
    // The first direct child named "cha" decides the result, even when it carries no pawn.
    for (const eng::Transform* child : node->Children()) {
        if (child->Owner().Name() == "cha") return child->Owner().GetComponent<PawnScript>();
    }
    return nullptr;
}

}  // namespace thimbra
