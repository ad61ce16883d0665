/*
 * Filters trigger contacts by layer and turns those of the player into two events without
 * arguments. No contacts are counted, so each Player collider that enters or leaves raises its
 * event again.
 */
#include "src/battle/room/CollideScript.h"

#include "engine/physics/Collider.h"
#include "engine/script/PatchCall.h"
#include "engine/script/PatchSlot.h"
#include "src/battle/Layer.h"

namespace thimbra {
namespace {

eng::bind::PatchSlot kPatchOnTriggerEnter{"CollideScript", "OnTriggerEnter"};
eng::bind::PatchSlot kPatchOnTriggerExit{"CollideScript", "OnTriggerExit"};

}  // namespace

void CollideScript::OnTriggerEnter(eng::Collider& other) {
    // The patch is asked before the layer test, so it sees colliders of other layers too.
    if (kPatchOnTriggerEnter.Run(this, &other)) return;
    if (other.Layer() == Layer::Player) onCollideMaster.Invoke();
}

void CollideScript::OnTriggerExit(eng::Collider& other) {
    if (kPatchOnTriggerExit.Run(this, &other)) return;
    if (other.Layer() == Layer::Player) onCollideMasterExit.Invoke();
}

}  // namespace thimbra
