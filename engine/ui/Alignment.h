#pragma once

namespace eng {

// Where something sits inside a rectangle: a row (upper, middle, lower) and a column (left, centre, right).
enum class Alignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// 0, 0.5 or 1: how far along the free space the column puts something (left to right).
constexpr float ColumnFraction(Alignment alignment) { return static_cast<int>(alignment) % 3 * 0.5f; }
// 0, 0.5 or 1: how far down the free space the row puts something (top to bottom).
constexpr float RowFraction(Alignment alignment) { return static_cast<int>(alignment) / 3 * 0.5f; }

}  // namespace eng
