/*
 * Tests, grows and transforms boxes by way of their min and max corners.
 */
#include "engine/render/Bounds.h"

namespace eng {

bool Bounds::Contains(Vector3 point) const {
    const Vector3 low = Min();
    const Vector3 high = Max();
    return point.x >= low.x && point.y >= low.y && point.z >= low.z && point.x <= high.x && point.y <= high.y &&
           point.z <= high.z;
}

void Bounds::Encapsulate(Vector3 point) { *this = FromMinMax(eng::Min(Min(), point), eng::Max(Max(), point)); }

void Bounds::Expand(float amount) { extents += Vector3{amount, amount, amount}; }

Bounds Bounds::Transformed(const Matrix4x4& matrix) const {
    // Starts as a zero-size box at the transformed centre, a point that an affine result contains
    // anyway.
    Bounds result{matrix.MultiplyPoint3x4(center), {}};
    for (int corner = 0; corner < 8; ++corner) {
        // Bits 0, 1 and 2 choose the signs of x, y and z: corner 5 is (+x, -y, +z).
        const Vector3 offset{corner & 1 ? extents.x : -extents.x, corner & 2 ? extents.y : -extents.y,
                             corner & 4 ? extents.z : -extents.z};
        result.Encapsulate(matrix.MultiplyPoint3x4(center + offset));
    }
    return result;
}

}  // namespace eng
