#include "engine/math/Vector3.h"

#include <cmath>

namespace eng {

Vector3 Project(Vector3 v, Vector3 onNormal) {
    if (!detail::HasDirection(onNormal)) return Vector3::Zero();
    return onNormal * (Dot(v, onNormal) / onNormal.LengthSquared());
}

// atan2 of the cross and dot products stays exact near 0 and 180 degrees, where acos of the cosine does not.
float Angle(Vector3 from, Vector3 to) {
    if (!detail::HasDirection(from) || !detail::HasDirection(to)) return 0.0f;
    return std::atan2(Cross(from, to).Length(), Dot(from, to)) * kRad2Deg;
}

float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    return Angle(from, to) * Sign(Dot(axis, Cross(from, to)));
}

}  // namespace eng
