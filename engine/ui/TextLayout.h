#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector2.h"

namespace eng {

// A piece of a text as it is drawn: characters, or an inline sprite (a glyph picture from the font's sprite
// sheet, named in the text by a sprite tag).
struct TextRun {
    enum class Kind : std::uint8_t { Characters, Sprite };
    Kind kind = Kind::Characters;
    std::string content;  // the characters (UTF-8), or the sprite's name ("#3" for a sprite given by index)

    friend bool operator==(const TextRun&, const TextRun&) = default;
};

struct TextLine {
    std::vector<TextRun> runs;
    float width = 0;
};

// How texts are measured without a font: every character is as wide as a fixed share of the font size (wide
// characters, those of the East Asian scripts, twice as wide), a sprite is as wide as the font size, and a
// line is 1.25 font sizes high. Layout (preferred sizes) and the debug view's drawing both use these metrics,
// so a picture shows a text in the space its layout gave it.
class TextLayout {
public:
    static constexpr float kNarrowAdvance = 0.5f;
    static constexpr float kWideAdvance = 1.0f;
    static constexpr float kSpriteAdvance = 1.0f;
    static constexpr float kLineHeight = 1.25f;

    // In font sizes.
    static float Advance(char32_t character);

    // Rich text: a sprite tag (<sprite name="w-">, <sprite name=w->, <sprite=3>) becomes a sprite run, and
    // other markup tags (<b>, </color>, <size=30>: a '<', a letter or '/', no '<' before the closing '>') are
    // dropped. A '<' that opens no complete tag is text, as is everything when rich text is off.
    static std::vector<TextRun> Parse(std::string_view text, bool richText);

    // Lines at each '\n' and, when maxWidth is positive, before a character or sprite that would pass it
    // (a line holds at least one).
    static std::vector<TextLine> BreakLines(const std::vector<TextRun>& runs, float fontSize, float maxWidth);
    // The widest line and the height of all lines (one line for an empty text has no height).
    static Vector2 Measure(const std::vector<TextRun>& runs, float fontSize, float maxWidth);
};

}  // namespace eng
