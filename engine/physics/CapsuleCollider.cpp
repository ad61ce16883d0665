/*
 * Keeps a capsule's dimensions and builds its Bullet shape from them at a given scale.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/physics/BulletConvert.h"

namespace eng {

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}

// At scale 1, radius 0.5 and height 2 leave 1 between the centres; height 0.8 would give -0.2, so
// it is held at 0, which makes a sphere.
std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const Vector3& scale) const {
    const float radius = std::fabs(radius_) * std::fmax(scale.x, scale.z);
    // Bullet's capsule height is the distance between the hemisphere centres.
    const float between = std::fmax(0.0f, std::fabs(height_) * scale.y - 2 * radius);
    return std::make_unique<btCapsuleShape>(radius, between);
}

}  // namespace eng
