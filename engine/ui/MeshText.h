#pragma once

#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/ui/Alignment.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace eng {

// A text-mesh text: a text with rich-text markup whose sprite tags (<sprite name="w-">) show glyph pictures
// of the font's sprite sheet inline (the digits and separators of overlay numbers). Headless: the text is
// kept, parsed into runs and measured with TextLayout's metrics, so that layouts size it and debug views draw
// it where it would stand.
class MeshText : public Graphic {
public:
    const std::string& GetText() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    float FontSize() const { return fontSize_; }
    // Positive; other values are ignored.
    void SetFontSize(float size);
    Alignment GetAlignment() const { return alignment_; }
    void SetAlignment(Alignment alignment) { alignment_ = alignment; }
    // Whether lines break at the rectangle's width (else only at '\n').
    bool WordWrapping() const { return wordWrapping_; }
    void SetWordWrapping(bool wraps) { wordWrapping_ = wraps; }
    bool RichText() const { return richText_; }
    void SetRichText(bool rich) { richText_ = rich; }

    // The text as drawn: characters and sprites.
    std::vector<TextRun> Runs() const { return TextLayout::Parse(text_, richText_); }
    // The lines it is drawn in, in its rectangle's width when it wraps.
    std::vector<TextLine> Lines() const;
    // The size the whole text needs: the widest line without breaking, and the height of the lines it takes
    // in its rectangle's width.
    Vector2 PreferredSize() const;

private:
    float WrapWidth() const;

    std::string text_;
    float fontSize_ = 36;
    Alignment alignment_ = Alignment::UpperLeft;
    bool wordWrapping_ = true;
    bool richText_ = true;
};

}  // namespace eng
