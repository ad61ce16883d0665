#pragma once

// Conversions between the engine's math types and GLM's, for the sources of this folder only: GLM never
// appears in a public header, so nothing outside engine/math depends on it.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace eng {

inline glm::vec3 ToGlm(Vector3 v) { return {v.x, v.y, v.z}; }

// glm::quat takes w first in its constructor, whatever its storage order.
inline glm::quat ToGlm(Quaternion q) { return glm::quat(q.w, q.x, q.y, q.z); }
inline Quaternion FromGlm(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }

// GLM indexes a matrix [column][row].
inline glm::mat4 ToGlm(const Matrix4x4& matrix) {
    glm::mat4 result;
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) result[column][row] = matrix(row, column);
    }
    return result;
}

inline Matrix4x4 FromGlm(const glm::mat4& matrix) {
    Matrix4x4 result;
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) result(row, column) = matrix[column][row];
    }
    return result;
}

}  // namespace eng
