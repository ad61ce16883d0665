#pragma once

// Conversions between the engine's math types and Bullet's, for the sources of this folder only: Bullet
// never appears in a public header. Both use the same quaternion convention, so values copy across.

#include <btBulletCollisionCommon.h>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace eng {

inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform ToBt(const Quaternion& rotation, const Vector3& position) {
    return btTransform(ToBt(rotation), ToBt(position));
}

// Bullet's boxes keep their collision margin inside the half extents; a small box gets a smaller margin
// so that its core never turns inside out.
inline void FitBoxMargin(btBoxShape& box, const Vector3& halfExtents) {
    const float smallest = std::fmin(halfExtents.x, std::fmin(halfExtents.y, halfExtents.z));
    box.setMargin(std::fmin(box.getMargin(), smallest * 0.5f));
}

}  // namespace eng
