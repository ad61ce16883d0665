#include "engine/ui/Text.h"

#include "engine/ui/TextLayout.h"

namespace eng {

// Measures the text with markup counted as characters and without wrapping at a width.
Vector2 Text::PreferredSize() const {
    return TextLayout::Measure(TextLayout::Parse(text_, false), static_cast<float>(fontSize_), 0);
}

}  // namespace eng
