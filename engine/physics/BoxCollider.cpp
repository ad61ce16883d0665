/*
 * Keeps a box's size and builds its Bullet shape, which takes half extents.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/physics/BulletConvert.h"

namespace eng {

void BoxCollider::SetSize(const Vector3& size) {
    size_ = size;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const Vector3& scale) const {
    // A negative edge counts by its length: size (2,-1,4) at scale 1 gives half extents (1,0.5,2).
    const Vector3 halfExtents = Max(Scale(Vector3{std::fabs(size_.x), std::fabs(size_.y), std::fabs(size_.z)}, scale) * 0.5f,
                                    Vector3::Zero());
    auto box = std::make_unique<btBoxShape>(ToBt(halfExtents));
    FitBoxMargin(*box, halfExtents);
    return box;
}

}  // namespace eng
