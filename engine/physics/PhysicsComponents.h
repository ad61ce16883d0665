#pragma once

namespace eng {

// Makes the collider types and the character mover known to the component registry (templates and
// AddComponent by name): "BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider",
// "CharacterMover". Safe to call more than once.
void RegisterPhysicsComponents();

}  // namespace eng
