#pragma once

#include <string>

#include "engine/math/Vector2.h"
#include "engine/ui/Alignment.h"
#include "engine/ui/Graphic.h"

namespace eng {

// A plain text shown in the element's rectangle. Headless: the text, size, colour and alignment are kept for
// scripts, tests and debug views, and measured with TextLayout's metrics (on one line per '\n').
class Text : public Graphic {
public:
    const std::string& GetText() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    int FontSize() const { return fontSize_; }
    void SetFontSize(int size) { fontSize_ = size; }
    Alignment GetAlignment() const { return alignment_; }
    void SetAlignment(Alignment alignment) { alignment_ = alignment; }
    // The size the text needs.
    Vector2 PreferredSize() const;

private:
    std::string text_;
    int fontSize_ = 14;
    Alignment alignment_ = Alignment::UpperLeft;
};

}  // namespace eng
