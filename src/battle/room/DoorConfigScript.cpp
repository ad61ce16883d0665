/*
 * Resolves the attach paths set on a door into its references when the component is created.
 */
#include "src/battle/room/DoorConfigScript.h"

#include "engine/animation/Animator.h"
#include "engine/core/SceneObject.h"

namespace thimbra {

void DoorConfigScript::OnCreate() {
    paths_.Resolve(GetTransform(), [this](const std::string& field, eng::SceneObject* part) {
        // This path names an object, so the animator is looked up on it; no object leaves the
        // reference null.
        if (field == "animator") animator = part ? part->GetComponent<eng::Animator>() : nullptr;
        if (field == "monsterEffect") monsterEffect = part;
        if (field == "eventEffect") eventEffect = part;
        if (field == "bossEffect") bossEffect = part;
        if (field == "clearEffect") clearEffect = part;
    });
}

}  // namespace thimbra
