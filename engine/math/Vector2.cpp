#include "engine/math/Vector2.h"

#include <cmath>

namespace eng {

// atan2 of the cross and dot products stays exact near 0 and 180 degrees, where acos of the cosine does not.
float Angle(Vector2 from, Vector2 to) {
    if (!detail::HasDirection(from) || !detail::HasDirection(to)) return 0.0f;
    return std::atan2(std::fabs(Cross(from, to)), Dot(from, to)) * kRad2Deg;
}

float SignedAngle(Vector2 from, Vector2 to) {
    if (!detail::HasDirection(from) || !detail::HasDirection(to)) return 0.0f;
    return std::atan2(Cross(from, to), Dot(from, to)) * kRad2Deg;
}

}  // namespace eng
