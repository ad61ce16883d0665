/*
 * Makes failed math checks show component values. GoogleTest calls the PrintTo overloads when it
 * prints a value, and Near builds its message through the same route. The functions are inline
 * because several test sources include this header.
 */
#pragma once

#include <ostream>

#include <gtest/gtest.h>

#include "engine/math/Math.h"

// Readable failure output for the math types, found by GoogleTest through argument-dependent lookup.
namespace eng {

inline void PrintTo(Vector2 v, std::ostream* out) { *out << "(" << v.x << ", " << v.y << ")"; }
inline void PrintTo(Vector3 v, std::ostream* out) { *out << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
inline void PrintTo(Vector4 v, std::ostream* out) {
    *out << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}
inline void PrintTo(Quaternion q, std::ostream* out) {
    *out << "Quaternion(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
inline void PrintTo(Color c, std::ostream* out) {
    *out << "Color(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}
inline void PrintTo(const Matrix4x4& matrix, std::ostream* out) {
    // Prints by row although storage is by column: identity reads "[ 1 0 0 0;  0 1 0 0;  0 0 1 0;
    // 0 0 0 1 ]".
    for (int row = 0; row < 4; ++row) {
        *out << (row == 0 ? "[" : " ");
        for (int column = 0; column < 4; ++column) *out << " " << matrix(row, column);
        *out << (row == 3 ? " ]" : ";");
    }
}

// EXPECT_TRUE(Near(actual, expected)) compares with the type's ApproxEqual and prints both on failure.
template <class T>
::testing::AssertionResult Near(const T& actual, const T& expected, float eps = 1e-5f) {
    // For quaternions ApproxEqual also accepts the negated value, so Near compares rotations and
    // not signs.
    if (ApproxEqual(actual, expected, eps)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ::testing::PrintToString(actual) << " is not within " << eps << " of "
                                         << ::testing::PrintToString(expected);
}

}  // namespace eng
