#pragma once

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace eng {

class Collider;
class SceneObject;
class Transform;

// One contact found by a ray or a sweep: where it touched, the surface normal there, how far the shape
// travelled to it and what it touched. A collider that already overlapped the shape at the start of an
// all-hits sweep is reported with distance 0, point (0, 0, 0) and the normal opposite to the sweep.
// Hits are plain values: buffers of them are reused without clearing, and the collider handle tests false
// once the collider is destroyed.
struct PhysicsHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Ref<Collider> collider;

    // The collider's object, transform and layer; null (or -1) when the collider is gone.
    SceneObject* Object() const;
    Transform* GetTransform() const;
    int Layer() const;
};

}  // namespace eng
