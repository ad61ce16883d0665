/*
 * Pins down colour arithmetic and rectangle geometry with hand-computed expectations. Colours are
 * compared with exact ==, which holds because the inputs are binary fractions such as 0.25 and
 * 0.125. Rectangles are built as x, y, width, height, and the tables run point and overlap queries
 * against one fixed rectangle.
 */
#include <gtest/gtest.h>

#include "MathTestSupport.h"

namespace eng {
namespace {

TEST(ColorTest, ArithmeticIsComponentWiseAndUnclamped) {
    const Color c{0.5f, 0.25f, 1, 1};
    // The parentheses stop the macro from splitting the braced list at its commas.
    EXPECT_EQ(c * Color::Gray(), (Color{0.25f, 0.125f, 0.5f, 1}));
    EXPECT_EQ(c * 2, (Color{1, 0.5f, 2, 2}));
    EXPECT_EQ(2 * c, c * 2);
    EXPECT_EQ(c / 2, (Color{0.25f, 0.125f, 0.5f, 0.5f}));
    EXPECT_EQ(c + Color::Red() - Color::Clear(), (Color{1.5f, 0.25f, 1, 2}));
    EXPECT_NE(Color::Yellow(), Color::White());
}

TEST(ColorTest, LerpClampsT) {
    EXPECT_EQ(Lerp(Color::Black(), Color::White(), 0.5f), (Color{0.5f, 0.5f, 0.5f, 1}));
    // t = 2 counts as 1, so the result is exactly the end colour.
    EXPECT_EQ(Lerp(Color::Clear(), Color::Blue(), 2), Color::Blue());
    EXPECT_EQ(Lerp(Color::Clear(), Color::Green(), -1), Color::Clear());
    EXPECT_EQ(LerpUnclamped(Color::Black(), Color::Red(), 2), (Color{2, 0, 0, 1}));
}

TEST(RectTest, EdgesCentreAndSize) {
    const Rect r{10, 20, 30, 40};
    EXPECT_EQ(r.XMin(), 10);
    EXPECT_EQ(r.XMax(), 40);
    EXPECT_EQ(r.YMin(), 20);
    EXPECT_EQ(r.YMax(), 60);
    EXPECT_EQ(r.Center(), (Vector2{25, 40}));
    EXPECT_EQ(r.Size(), (Vector2{30, 40}));
}

TEST(RectTest, ContainsIsHalfOpen) {
    const Rect r{0, 0, 10, 5};
    struct Case {
        Vector2 point;
        bool inside;
    };
    const Case cases[] = {
        {{0, 0}, true}, {{9.99f, 4.99f}, true}, {{5, 2}, true}, {{10, 2}, false},
        {{5, 5}, false}, {{-0.01f, 2}, false}, {{5, -1}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(r.Contains(c.point), c.inside) << ::testing::PrintToString(c.point);
    // The right edge is 0 - 10 = -10, and no x is both at least 0 and below -10.
    EXPECT_FALSE((Rect{0, 0, -10, 5}.Contains({-5, 2})));
}

TEST(RectTest, OverlapsNeedsSharedInterior) {
    const Rect r{0, 0, 10, 10};
    struct Case {
        Rect other;
        bool overlaps;
    };
    // {5, 5, 0, 0} lies inside r, so strict edge comparisons alone (0 < 5 and 5 < 10) would accept
    // it; an empty rectangle must still be refused.
    const Case cases[] = {
        {{5, 5, 10, 10}, true},
        {{2, 2, 1, 1}, true},     // inside
        {{-5, -5, 30, 30}, true}, // around
        {{10, 0, 5, 5}, false},   // touching the right edge
        {{0, -5, 5, 5}, false},   // touching the bottom edge
        {{20, 20, 1, 1}, false},
        {{5, 5, 0, 0}, false},    // no area
        {{8, 2, -4, 4}, false},   // negative width
    };
    for (const Case& c : cases) {
        EXPECT_EQ(r.Overlaps(c.other), c.overlaps) << c.other.x << "," << c.other.y;
        // Overlap must not depend on which rectangle is asked.
        EXPECT_EQ(c.other.Overlaps(r), c.overlaps) << c.other.x << "," << c.other.y;
    }
}

}  // namespace
}  // namespace eng
