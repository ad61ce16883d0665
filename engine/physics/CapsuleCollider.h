#pragma once

#include "engine/physics/Collider.h"

namespace eng {

// A capsule upright along the object's y axis: `height` is the full length from the bottom of the lower
// hemisphere to the top of the upper one (never less than the diameter), `radius` that of both
// hemispheres. In world space the radius is scaled by the larger of the object's x and z scale and the
// height by its y scale.
class CapsuleCollider : public Collider {
public:
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    float Height() const { return height_; }
    void SetHeight(float height);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
};

}  // namespace eng
