/*
 * Measures and breaks the text through TextLayout, at the width of the object's rectangle.
 */
#include "engine/ui/MeshText.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace eng {

void MeshText::SetFontSize(float size) {
    if (size > 0) fontSize_ = size;
}

// Zero means no wrapping, also when there is no rectangle.
float MeshText::WrapWidth() const {
    if (!wordWrapping_) return 0;
    const RectTransform* rect = GetComponent<RectTransform>();
    return rect ? rect->Size().x : 0;
}

std::vector<TextLine> MeshText::Lines() const { return TextLayout::BreakLines(Runs(), fontSize_, WrapWidth()); }

// The width ignores wrapping, so a narrow rectangle does not lower it.
Vector2 MeshText::PreferredSize() const {
    const std::vector<TextRun> runs = Runs();
    return {TextLayout::Measure(runs, fontSize_, 0).x, TextLayout::Measure(runs, fontSize_, WrapWidth()).y};
}

}  // namespace eng
