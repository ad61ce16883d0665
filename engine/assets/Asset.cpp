/*
 * Runs DropContents at most once per asset; later releases return early.
 */
#include "engine/assets/Asset.h"

namespace eng {

void Asset::Release() {
    if (released_) return;
    released_ = true;
    DropContents();
}

}  // namespace eng
