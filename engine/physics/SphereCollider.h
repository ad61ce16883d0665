#pragma once

#include "engine/physics/Collider.h"

namespace eng {

// A sphere around the centre offset; its radius grows with the largest component of the object's scale.
class SphereCollider : public Collider {
public:
    float Radius() const { return radius_; }
    void SetRadius(float radius);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace eng
