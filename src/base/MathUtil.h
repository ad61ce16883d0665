#pragma once

#include "engine/math/Vector2.h"

namespace thimbra {

class MathUtil {
public:
    // Whether the closed segments p1p2 and p3p4 meet, and where (result is (0, 0) when they do not).
    // Parallel segments never meet; an end point on the other segment counts.
    static bool getCrossPoint(eng::Vector2 p1, eng::Vector2 p2, eng::Vector2 p3, eng::Vector2 p4, eng::Vector2& result);
};

}  // namespace thimbra
