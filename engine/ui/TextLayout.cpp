/*
 * Measures and breaks texts without a font. Parse cuts a text into runs of characters and sprites,
 * BreakLines places them piece by piece into lines using widths scaled by the font size, and
 * Measure reduces those lines to a width and a height. The functions share no state, so the same
 * runs can be laid out again at another size or width.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Utf8.h"

namespace eng {

namespace {

bool IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

std::string Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return "";
    const auto last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

// The sprite named by the inside of a tag ("sprite name=\"w-\"", "sprite=3"), or "" when it names none.
std::string SpriteOf(std::string_view inside) {
    // Works on the tag without its angle brackets. An empty result makes Parse drop the tag
    // without adding a run.
    constexpr std::string_view kSprite = "sprite";
    if (inside.substr(0, kSprite.size()) != kSprite) return "";
    std::string_view rest = inside.substr(kSprite.size());
    if (!rest.empty() && rest.front() == '=') {
        const std::string index = Trimmed(rest.substr(1));
        const bool digits = !index.empty() && std::all_of(index.begin(), index.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c));
        });
        // The "#" marks an index, so "sprite=3" gives "#3", while "sprite=a" names nothing.
        return digits ? "#" + index : "";
    }
    const auto name = rest.find("name=");
    if (name == std::string_view::npos) return "";
    std::string_view value = rest.substr(name + 5);
    if (!value.empty() && (value.front() == '"' || value.front() == '\'')) {
        const char quote = value.front();
        const auto end = value.find(quote, 1);
        // A quoted name may contain spaces but needs its closing quote; an unquoted one, below,
        // ends at the first space.
        return end == std::string_view::npos ? "" : std::string(value.substr(1, end - 1));
    }
    return Trimmed(value.substr(0, value.find(' ')));
}

void AddCharacters(std::vector<TextRun>& runs, std::string_view characters) {
    if (characters.empty()) return;
    // Joining neighbours keeps text around a dropped tag in one run: "a<b>b</b>c" becomes the
    // single run "abc".
    if (!runs.empty() && runs.back().kind == TextRun::Kind::Characters) {
        runs.back().content += characters;
    } else {
        runs.push_back({TextRun::Kind::Characters, std::string(characters)});
    }
}

}  // namespace

float TextLayout::Advance(char32_t character) { return IsWide(character) ? kWideAdvance : kNarrowAdvance; }

std::vector<TextRun> TextLayout::Parse(std::string_view text, bool richText) {
    std::vector<TextRun> runs;
    std::size_t plainStart = 0;
    // With rich text off the loop never runs, and the last AddCharacters takes the whole text.
    for (std::size_t i = 0; richText && i < text.size(); ++i) {
        if (text[i] != '<' || i + 1 >= text.size()) continue;
        const char first = text[i + 1];
        if (!std::isalpha(static_cast<unsigned char>(first)) && first != '/') continue;
        const auto close = text.find('>', i + 1);
        const auto reopen = text.find('<', i + 1);
        // A second '<' before the '>' makes the first one plain text: "a <b <i>x" becomes "a <b
        // x". When there is no second '<', reopen is npos, the largest value, and the test passes.
        if (close == std::string_view::npos || reopen < close) continue;
        AddCharacters(runs, text.substr(plainStart, i - plainStart));
        const std::string sprite = SpriteOf(text.substr(i + 1, close - i - 1));
        if (!sprite.empty()) runs.push_back({TextRun::Kind::Sprite, sprite});
        plainStart = close + 1;
        // The loop's own increment then steps past the '>'.
        i = close;
    }
    AddCharacters(runs, text.substr(plainStart));
    return runs;
}

std::vector<TextLine> TextLayout::BreakLines(const std::vector<TextRun>& runs, float fontSize, float maxWidth) {
    std::vector<TextLine> lines(1);
    const bool wraps = maxWidth > 0;
    // Adds a piece to the current line, opening a new line first when it would not fit.
    const auto place = [&](TextRun::Kind kind, std::string_view piece, float width) {
        TextLine* line = &lines.back();
        // At font size 20 and a width of 25, narrow characters take 10 each, so the third opens a
        // new line. The test for an empty line lets a piece wider than maxWidth still be placed.
        // The pointer is taken anew because emplace_back can move the lines.
        if (wraps && !line->runs.empty() && line->width + width > maxWidth) line = &lines.emplace_back();
        if (kind == TextRun::Kind::Characters && !line->runs.empty() && line->runs.back().kind == kind) {
            line->runs.back().content += piece;
        } else {
            line->runs.push_back({kind, std::string(piece)});
        }
        line->width += width;
    };
    for (const TextRun& run : runs) {
        if (run.kind == TextRun::Kind::Sprite) {
            place(run.kind, run.content, kSpriteAdvance * fontSize);
            continue;
        }
        const std::string_view text = run.content;
        for (std::size_t position = 0; position < text.size();) {
            const std::size_t start = position;
            const char32_t character = NextUtf8Character(text, position);
            if (character == U'\n') {
                // The break itself is stored in no run. A text that ends with one gets an empty
                // last line, which counts in the height.
                lines.emplace_back();
                continue;
            }
            place(run.kind, text.substr(start, position - start), Advance(character) * fontSize);
        }
    }
    return lines;
}

Vector2 TextLayout::Measure(const std::vector<TextRun>& runs, float fontSize, float maxWidth) {
    if (runs.empty()) return Vector2::Zero();
    const std::vector<TextLine> lines = BreakLines(runs, fontSize, maxWidth);
    float widest = 0;
    for (const TextLine& line : lines) widest = std::max(widest, line.width);
    // "ab" and "c" on two lines at font size 20 measure 20 wide and 2 * 1.25 * 20 = 50 high.
    return {widest, static_cast<float>(lines.size()) * kLineHeight * fontSize};
}

}  // namespace eng
