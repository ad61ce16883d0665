/*
 * Hands out the stored bytes as text; the view from Text points into them, so DropContents
 * invalidates it.
 */
#include "engine/assets/TextAsset.h"

namespace eng {

std::string_view TextAsset::Text() const {
    std::string_view text = bytes_;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    return text;
}

void TextAsset::DropContents() {
    bytes_.clear();
    bytes_.shrink_to_fit();
}

}  // namespace eng
