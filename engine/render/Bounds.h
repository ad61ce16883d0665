#pragma once

#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

namespace eng {

// An axis-aligned box from its centre and half size.
struct Bounds {
    Vector3 center;
    Vector3 extents;

    static Bounds FromMinMax(Vector3 min, Vector3 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }

    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
    Vector3 Size() const { return extents * 2.0f; }
    // Faces included.
    bool Contains(Vector3 point) const;
    // Grows the box to take in the point.
    void Encapsulate(Vector3 point);
    // Grows every side by `amount`.
    void Expand(float amount);
    // The box around this box's eight corners carried through `matrix` (an affine transform).
    Bounds Transformed(const Matrix4x4& matrix) const;

    friend bool operator==(const Bounds&, const Bounds&) = default;
};

}  // namespace eng
