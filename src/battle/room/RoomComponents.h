#pragma once

namespace thimbra {

// Makes the room objects available to templates: "TrapScript", "DoorScript", "DoorConfigScript" (fields
// "animator", "monsterEffect", "eventEffect", "bossEffect", "clearEffect": paths below the door),
// "CollideScript", "RoomScript" ("DoorUp", "DoorDown", "DoorLeft", "DoorRight": paths below the room's
// root), "AimLineScript", "DropItemScript", "FxScript" and "FxMagicBookScript" ("animator", "muzzle"), with
// the pawn types. Calling it again changes nothing.
void RegisterRoomComponents();

}  // namespace thimbra
