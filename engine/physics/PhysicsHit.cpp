/*
 * Resolves a hit's collider handle to the collider's object, transform and layer; each call looks
 * the handle up again, so a stored hit outlives its collider.
 */
#include "engine/physics/PhysicsHit.h"

#include "engine/physics/Collider.h"

namespace eng {

SceneObject* PhysicsHit::Object() const {
    Collider* hitCollider = collider.Get();
    return hitCollider ? &hitCollider->Owner() : nullptr;
}

Transform* PhysicsHit::GetTransform() const {
    Collider* hitCollider = collider.Get();
    return hitCollider ? &hitCollider->GetTransform() : nullptr;
}

int PhysicsHit::Layer() const {
    Collider* hitCollider = collider.Get();
    return hitCollider ? hitCollider->Layer() : -1;
}

}  // namespace eng
