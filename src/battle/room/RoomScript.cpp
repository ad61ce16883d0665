/*
 * Fills the four door references from the attach paths when the room is created, after which
 * GetDoor only picks one by direction number.
 */
#include "src/battle/room/RoomScript.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "src/battle/room/DoorScript.h"

namespace thimbra {

DoorScript* RoomScript::GetDoor(int dir) const {
    switch (dir) {
        case kUp: return DoorUp.Get();
        case kDown: return DoorDown.Get();
        case kLeft: return DoorLeft.Get();
        case kRight: return DoorRight.Get();
        default: return nullptr;
    }
}

void RoomScript::OnCreate() {
    paths_.Resolve(GetTransform(), [this](const std::string& field, eng::SceneObject* part) {
        // A path that finds no object, or an object without a DoorScript, sets its door to null,
        // and GetDoor passes that null on.
        DoorScript* door = part ? part->GetComponent<DoorScript>() : nullptr;
        if (field == "DoorUp") DoorUp = door;
        if (field == "DoorDown") DoorDown = door;
        if (field == "DoorLeft") DoorLeft = door;
        if (field == "DoorRight") DoorRight = door;
    });
}

}  // namespace thimbra
