#pragma once

namespace thimbra {

// Makes the NPC types available to templates: "NpcScript" (fields "Available", "plotNode": paths below the
// NPC), "TransferScript" (those and "transferEffect"), "NpcMovableScript", "PrisonScript" ("doorObstacle"),
// "GuardianScript", "RoleScript" ("RoleID", "Weapon": a list of paths), the key-frame receiver AnimJump, and
// the room and pawn types with the engine components they are made of. Calling it again changes nothing.
void RegisterNpcComponents();

}  // namespace thimbra
