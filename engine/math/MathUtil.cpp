#include "engine/math/MathUtil.h"

#include <cmath>
#include <limits>

namespace eng {

int RoundToEvenInt(float value) {
    if (std::isnan(value)) return 0;
    const float rounded = RoundToEven(value);
    // 2^31 is exactly representable as a float, unlike INT_MAX, so compare against it.
    constexpr float kIntLimit = 2147483648.0f;
    if (rounded >= kIntLimit) return std::numeric_limits<int>::max();
    if (rounded < -kIntLimit) return std::numeric_limits<int>::min();
    return static_cast<int>(rounded);
}

}  // namespace eng
