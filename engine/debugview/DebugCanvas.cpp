/*
 * Rasterises simple shapes and block text into a byte buffer and saves it as a PNG. Shapes work
 * out which pixels they cover and hand each to Blend, which clips to the picture and mixes the
 * colour in. Outlines and crosses are built from DrawLine, and text from FillRect, one rectangle
 * per font dot. The buffer holds four bytes per pixel, row by row from the top; the filled shapes
 * treat pixel (x, y) as the point (x + 0.5, y + 0.5).
 */
#include "engine/debugview/DebugCanvas.h"

#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/assert/Assert.h"

namespace eng {
namespace {

// Clamping first keeps the rounded value within a byte: 0.5 becomes 127.5 and rounds to 128, and
// 1.7 becomes 255.
std::uint8_t ToByte(float channel) { return std::uint8_t(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255)); }

// 3 x 5 dots per glyph, one row per entry, the high bit of three on the left.
using Glyph = std::array<std::uint8_t, 5>;
constexpr std::array<Glyph, 10> kDigits = {{
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1}, {7, 4, 7, 1, 7},
    {7, 4, 7, 5, 7}, {7, 1, 2, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
}};
constexpr std::array<Glyph, 26> kLetters = {{
    {2, 5, 7, 5, 5}, {6, 5, 6, 5, 6}, {3, 4, 4, 4, 3}, {6, 5, 5, 5, 6}, {7, 4, 6, 4, 7}, {7, 4, 6, 4, 4},
    {3, 4, 5, 5, 3}, {5, 5, 7, 5, 5}, {7, 2, 2, 2, 7}, {1, 1, 1, 5, 2}, {5, 5, 6, 5, 5}, {4, 4, 4, 4, 7},
    {5, 7, 7, 5, 5}, {6, 5, 5, 5, 5}, {2, 5, 5, 5, 2}, {6, 5, 6, 4, 4}, {2, 5, 5, 6, 3}, {6, 5, 6, 5, 5},
    {3, 4, 2, 1, 6}, {7, 2, 2, 2, 2}, {5, 5, 5, 5, 7}, {5, 5, 5, 5, 2}, {5, 5, 7, 7, 5}, {5, 5, 2, 5, 5},
    {5, 5, 2, 2, 2}, {7, 1, 2, 4, 7},
}};
struct Punctuation {
    char character;
    Glyph glyph;
};
constexpr Punctuation kPunctuation[] = {
    {'-', {0, 0, 7, 0, 0}}, {'.', {0, 0, 0, 0, 2}}, {',', {0, 0, 0, 2, 4}}, {':', {0, 2, 0, 2, 0}},
    {'!', {2, 2, 2, 0, 2}}, {'?', {6, 1, 2, 0, 2}}, {'/', {1, 1, 2, 4, 4}}, {'+', {0, 2, 7, 2, 0}},
    {'%', {5, 1, 2, 4, 5}}, {'(', {1, 2, 2, 2, 1}}, {')', {4, 2, 2, 2, 4}}, {'\'', {2, 2, 0, 0, 0}},
    {'#', {5, 7, 5, 7, 5}}, {'=', {0, 7, 0, 7, 0}}, {'<', {1, 2, 4, 2, 1}}, {'>', {4, 2, 1, 2, 4}},
    {'*', {0, 5, 2, 5, 0}}, {'_', {0, 0, 0, 0, 7}},
};

// Both cases of a letter share a glyph. Null means the font has none, which includes the space.
const Glyph* GlyphOf(char32_t c) {
    if (c >= '0' && c <= '9') return &kDigits[std::size_t(c - '0')];
    if (c >= 'A' && c <= 'Z') return &kLetters[std::size_t(c - 'A')];
    if (c >= 'a' && c <= 'z') return &kLetters[std::size_t(c - 'a')];
    for (const Punctuation& p : kPunctuation) {
        if (char32_t(static_cast<unsigned char>(p.character)) == c) return &p.glyph;
    }
    return nullptr;
}

}  // namespace

DebugCanvas::DebugCanvas(int width, int height, Color background)
    : width_(width), height_(height), pixels_(std::size_t(width) * std::size_t(height) * 4) {
    ENG_ASSERT(width > 0 && height > 0, "DebugCanvas: give a picture size of at least 1 x 1 pixel");
    for (std::size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = ToByte(background.r);
        pixels_[i + 1] = ToByte(background.g);
        pixels_[i + 2] = ToByte(background.b);
        // The background's own alpha is ignored and Blend writes only the three colour bytes, so
        // the picture stays opaque.
        pixels_[i + 3] = 255;
    }
}

Color DebugCanvas::Pixel(int x, int y) const {
    // A point outside the picture reads as the clear colour, so callers need no bounds check.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
    const std::size_t i = (std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 4;
    return {pixels_[i] / 255.0f, pixels_[i + 1] / 255.0f, pixels_[i + 2] / 255.0f, pixels_[i + 3] / 255.0f};
}

void DebugCanvas::Blend(int x, int y, Color color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const std::size_t i = (std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 4;
    const float a = std::clamp(color.a, 0.0f, 1.0f);
    const float channels[3] = {color.r, color.g, color.b};
    for (std::size_t c = 0; c < 3; ++c) {
        // The new colour is weighted by its alpha and the old one by the rest: white at alpha 0.25
        // over black gives 63.75, stored as 64.
        pixels_[i + c] = ToByte(channels[c] * a + (pixels_[i + c] / 255.0f) * (1 - a));
    }
}

// Scanline fill: for each row the crossings of the outline with the row's centre line are sorted,
// and the pixels between each pair are filled. Concave shapes work, and where an outline overlaps
// itself the inside alternates.
void DebugCanvas::FillPolygon(std::span<const Vector2> corners, Color color) {
    if (corners.size() < 3) return;
    float minY = corners[0].y, maxY = corners[0].y;
    for (const Vector2& corner : corners) {
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
    }
    // Clipping the rows and, below, the columns up front saves walking the parts outside the
    // picture.
    const int top = std::max(0, int(std::floor(minY)));
    const int bottom = std::min(height_ - 1, int(std::ceil(maxY)));
    std::vector<float> crossings;
    for (int y = top; y <= bottom; ++y) {
        const float row = float(y) + 0.5f;
        crossings.clear();
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const Vector2 a = corners[i];
            const Vector2 b = corners[(i + 1) % corners.size()];
            // An edge counts when exactly one end lies at or above the row line. A corner right on
            // the line is thus not counted twice where the outline passes through it, crossings
            // come in pairs, and horizontal edges drop out before the division by b.y - a.y.
            if ((a.y <= row) == (b.y <= row)) continue;
            crossings.push_back(a.x + (row - a.y) / (b.y - a.y) * (b.x - a.x));
        }
        std::sort(crossings.begin(), crossings.end());
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
            // Takes the pixels whose centres lie between the crossings: 2.3 and 5.6 give 2 to 5,
            // with centres from 2.5 to 5.5.
            const int left = std::max(0, int(std::ceil(crossings[i] - 0.5f)));
            const int right = std::min(width_ - 1, int(std::floor(crossings[i + 1] - 0.5f)));
            for (int x = left; x <= right; ++x) Blend(x, y, color);
        }
    }
}

void DebugCanvas::DrawPolygon(std::span<const Vector2> corners, Color color) {
    for (std::size_t i = 0; i < corners.size(); ++i) DrawLine(corners[i], corners[(i + 1) % corners.size()], color);
}

void DebugCanvas::FillCircle(Vector2 centre, float radius, Color color) {
    const int left = std::max(0, int(std::floor(centre.x - radius)));
    const int right = std::min(width_ - 1, int(std::ceil(centre.x + radius)));
    const int top = std::max(0, int(std::floor(centre.y - radius)));
    const int bottom = std::min(height_ - 1, int(std::ceil(centre.y + radius)));
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            const float dx = float(x) + 0.5f - centre.x, dy = float(y) + 0.5f - centre.y;
            // Comparing squares avoids a square root per pixel; the box around the circle only
            // limits which pixels are tested.
            if (dx * dx + dy * dy <= radius * radius) Blend(x, y, color);
        }
    }
}

void DebugCanvas::DrawCircle(Vector2 centre, float radius, Color color) {
    // Chords grow with the radius to keep the outline round: radius 10 takes 40, and a tiny circle
    // still gets 12.
    const int steps = std::max(12, int(radius * 4));
    Vector2 previous{centre.x + radius, centre.y};
    for (int i = 1; i <= steps; ++i) {
        const float angle = 6.2831853f * float(i) / float(steps);
        const Vector2 next{centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
        DrawLine(previous, next, color);
        previous = next;
    }
}

void DebugCanvas::DrawLine(Vector2 from, Vector2 to, Color color) {
    // The longer axis sets the number of steps, so below the cap neighbouring samples are at most
    // one pixel apart and leave no gaps: (0, 0) to (6, 3) takes 6 steps and 7 samples.
    const float length = std::max(std::fabs(to.x - from.x), std::fabs(to.y - from.y));
    // A line far outside the picture would take many empty steps; such input only comes from a broken view.
    const int steps = std::min(int(std::ceil(length)), 4 * (width_ + height_));
    for (int i = 0; i <= steps; ++i) {
        // A line of no length has zero steps; the guard avoids 0 / 0 and one pixel is drawn.
        const float t = steps == 0 ? 0 : float(i) / float(steps);
        Blend(int(std::floor(from.x + (to.x - from.x) * t)), int(std::floor(from.y + (to.y - from.y) * t)), color);
    }
}

void DebugCanvas::DrawCross(Vector2 centre, float halfSize, Color color) {
    DrawLine({centre.x - halfSize, centre.y - halfSize}, {centre.x + halfSize, centre.y + halfSize}, color);
    DrawLine({centre.x - halfSize, centre.y + halfSize}, {centre.x + halfSize, centre.y - halfSize}, color);
}

void DebugCanvas::FillRect(Vector2 from, Vector2 to, Color color) {
    // The corners may come in either order. The far edge is exclusive: from 2 to 5 covers pixels
    // 2, 3 and 4, so rectangles that share an edge never blend the same pixel twice.
    const int left = std::max(0, int(std::ceil(std::min(from.x, to.x) - 0.5f)));
    const int right = std::min(width_ - 1, int(std::ceil(std::max(from.x, to.x) - 0.5f)) - 1);
    const int top = std::max(0, int(std::ceil(std::min(from.y, to.y) - 0.5f)));
    const int bottom = std::min(height_ - 1, int(std::ceil(std::max(from.y, to.y) - 0.5f)) - 1);
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) Blend(x, y, color);
    }
}

void DebugCanvas::DrawText(Vector2 topLeft, std::string_view text, Color color, int scale) {
    // A whole-pixel start with a whole scale makes all dots the same size.
    const Vector2 origin{std::floor(topLeft.x), std::floor(topLeft.y)};
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Works byte by byte: a byte above 127 matches no glyph and leaves a gap, so a two-byte
        // UTF-8 character takes two cells. At scale 2 a cell is 8 pixels wide.
        DrawGlyph({origin.x + float(4 * scale) * float(i), origin.y}, char32_t(static_cast<unsigned char>(text[i])), color,
                  float(scale));
    }
}

bool DebugCanvas::HasGlyph(char32_t character) { return GlyphOf(character) != nullptr; }

bool DebugCanvas::DrawGlyph(Vector2 topLeft, char32_t character, Color color, float dotSize) {
    const Glyph* glyph = GlyphOf(character);
    if (!glyph) return false;
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 3; ++column) {
            // Column 0 tests bit 4, column 1 bit 2 and column 2 bit 1, which puts the high bit on
            // the left.
            if (!((*glyph)[std::size_t(row)] & (4 >> column))) continue;
            const Vector2 corner{topLeft.x + float(column) * dotSize, topLeft.y + float(row) * dotSize};
            FillRect(corner, {corner.x + dotSize, corner.y + dotSize}, color);
        }
    }
    return true;
}

bool DebugCanvas::WritePng(const std::string& path, std::string& error) const {
    // The last argument is the length of a row in bytes; rows follow each other without padding.
    if (stbi_write_png(path.c_str(), width_, height_, 4, pixels_.data(), width_ * 4) == 0) {
        error = "cannot write the picture \"" + path + "\"";
        return false;
    }
    return true;
}

}  // namespace eng
