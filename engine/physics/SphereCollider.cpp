/*
 * Turns the stored radius into a Bullet sphere and calls ShapeChanged whenever it is set; radius
 * -2 at scale (1, 3, 2) gives 6.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/physics/BulletConvert.h"

namespace eng {

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const Vector3& scale) const {
    const float largest = std::fmax(scale.x, std::fmax(scale.y, scale.z));
    return std::make_unique<btSphereShape>(std::fabs(radius_) * largest);
}

}  // namespace eng
