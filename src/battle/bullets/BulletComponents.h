#pragma once

namespace thimbra {

// Makes "BulletScript", "LaserScript" and "DrawLineScript" available to templates and to AddComponent by
// name (they have no template fields: the scripts set them up through Init), together with the pawn types
// they hit. Calling it again changes nothing.
void RegisterBulletComponents();

}  // namespace thimbra
