#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace eng {

// An RGBA picture with the few drawing operations the debug view needs, in pixel coordinates (x right, y
// down). Everything outside the picture is clipped; colours are blended by their alpha.
class DebugCanvas {
public:
    DebugCanvas(int width, int height, Color background);

    int Width() const { return width_; }
    int Height() const { return height_; }
    Color Pixel(int x, int y) const;
    const std::vector<std::uint8_t>& Rgba() const { return pixels_; }

    void FillPolygon(std::span<const Vector2> corners, Color color);
    void DrawPolygon(std::span<const Vector2> corners, Color color);
    void FillCircle(Vector2 centre, float radius, Color color);
    void DrawCircle(Vector2 centre, float radius, Color color);
    void DrawLine(Vector2 from, Vector2 to, Color color);
    void DrawCross(Vector2 centre, float halfSize, Color color);
    // Digits and '-' in a small block font, `scale` pixels per font dot, from the top-left corner; other
    // characters are left as gaps.
    void DrawText(Vector2 topLeft, std::string_view text, Color color, int scale = 2);

    // False with a message naming the file when it cannot be written.
    [[nodiscard]] bool WritePng(const std::string& path, std::string& error) const;

private:
    void Blend(int x, int y, Color color);

    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace eng
