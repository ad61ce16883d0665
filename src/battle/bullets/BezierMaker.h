#pragma once

#include <vector>

#include "engine/math/Vector3.h"

namespace thimbra {

// A Bézier curve through its control points (first and last are the ends).
class BezierMaker {
public:
    BezierMaker() = default;
    explicit BezierMaker(std::vector<eng::Vector3> points) : points_(std::move(points)) {}

    std::vector<eng::Vector3>& Points() { return points_; }
    const std::vector<eng::Vector3>& Points() const { return points_; }

    // The first point at progress <= 0, the last at >= 1, else the Bernstein sum; the origin without points.
    eng::Vector3 Bezier(float progress) const;
    // 1 for num <= 1, else num x Factorial(num - 1), in single precision.
    static float Factorial(float num);

private:
    std::vector<eng::Vector3> points_;
};

}  // namespace thimbra
