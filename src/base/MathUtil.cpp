/*
 * Solves p1 + d * (t / den) = p3 + e * (s / den) with cross products, rejecting fractions outside
 * 0 to 1 before dividing.
 */
#include "src/base/MathUtil.h"

#include <cmath>

namespace thimbra {

bool MathUtil::getCrossPoint(eng::Vector2 p1, eng::Vector2 p2, eng::Vector2 p3, eng::Vector2 p4, eng::Vector2& result) {
    result = eng::Vector2{0, 0};
    const eng::Vector2 d = p2 - p1;
    const eng::Vector2 e = p4 - p3;
    const float den = d.x * e.y - d.y * e.x;
    if (den == 0) return false;
    const float s = d.x * (p1.y - p3.y) - d.y * (p1.x - p3.x);
    if ((den > 0) == (s < 0)) return false;
    const float t = (p1.y - p3.y) * e.x - (p1.x - p3.x) * e.y;
    if ((den > 0) == (t < 0)) return false;
    if (std::fabs(s) > std::fabs(den) || std::fabs(den) < std::fabs(t)) return false;
    // (0,0)-(2,2) and (0,2)-(2,0) give den = -8 and t = -4, so (1,1).
    result = p1 + d * (t / den);
    return true;
}

}  // namespace thimbra
