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
    // Axis-aligned, from the corner (x0, y0) to (x1, y1): the pixels whose centres lie inside.
    void FillRect(Vector2 from, Vector2 to, Color color);
    // Digits, letters (upper case for both), '-' and a little punctuation in a small block font of 3 x 5 dots,
    // `scale` pixels per font dot, from the top-left corner; each character takes 4 dots. Other characters
    // are left as gaps.
    void DrawText(Vector2 topLeft, std::string_view text, Color color, int scale = 2);
    // One character of that font with dots of any size; false (nothing drawn) when the font has no glyph for it.
    bool DrawGlyph(Vector2 topLeft, char32_t character, Color color, float dotSize);
    static bool HasGlyph(char32_t character);

    // False with a message naming the file when it cannot be written.
    [[nodiscard]] bool WritePng(const std::string& path, std::string& error) const;

private:
    void Blend(int x, int y, Color color);

    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace eng
