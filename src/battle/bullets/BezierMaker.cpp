/*
 * Evaluates a Bézier curve of any degree as a sum of its control points under Bernstein weights,
 * working the factorials out anew for each sample.
 */
#include "src/battle/bullets/BezierMaker.h"

#include <cmath>

namespace thimbra {

float BezierMaker::Factorial(float num) { return num <= 1 ? 1.0f : num * Factorial(num - 1); }

eng::Vector3 BezierMaker::Bezier(float progress) const {
    if (points_.empty()) return {};
    if (progress <= 0) return points_.front();
    if (progress >= 1) return points_.back();
    const int degree = int(points_.size()) - 1;
    eng::Vector3 sum;
    for (int i = 0; i <= degree; ++i) {
        // Four points give degree 3 and binomials 1, 3, 3, 1, so at progress 0.5 the weights are
        // 0.125, 0.375, 0.375 and 0.125.
        const float binomial = Factorial(float(degree)) / (Factorial(float(i)) * Factorial(float(degree - i)));
        const float weight =
            binomial * std::pow(1 - progress, float(degree - i)) * std::pow(progress, float(i));
        sum += points_[std::size_t(i)] * weight;
    }
    return sum;
}

}  // namespace thimbra
