#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/RectTransform.h"

namespace eng {

template <class Visitor>
void LayoutGroup::ForEachChild(Visitor&& visit) const {
    for (Transform* child : GetTransform().Children()) {
        if (!child->Owner().ActiveSelf()) continue;
        if (RectTransform* rect = child->Owner().GetComponent<RectTransform>()) visit(*rect);
    }
}

Vector2 LayoutGroup::PreferredSize() const {
    const int main = axis_ == Axis::Horizontal ? 0 : 1;
    const int cross = 1 - main;
    Vector2 content;
    int count = 0;
    ForEachChild([&](const RectTransform& child) {
        const Vector2 size = child.Size();
        content[main] += size[main];
        content[cross] = std::max(content[cross], size[cross]);
        ++count;
    });
    if (count > 1) content[main] += spacing_ * static_cast<float>(count - 1);
    return content + Vector2{padding_.left + padding_.right, padding_.top + padding_.bottom};
}

void LayoutGroup::Rebuild() {
    if (ContentSizeFitter* fitter = GetComponent<ContentSizeFitter>()) fitter->Fit(PreferredSize());
    const RectTransform* own = GetComponent<RectTransform>();
    if (!own) return;
    const Rect area = own->LocalRect();
    // The free space inside the padding, measured from its upper-left corner, y growing downwards.
    const Vector2 inner{area.width - padding_.left - padding_.right, area.height - padding_.top - padding_.bottom};
    const Vector2 line = PreferredSize() - Vector2{padding_.left + padding_.right, padding_.top + padding_.bottom};
    const Vector2 fraction{ColumnFraction(childAlignment_), RowFraction(childAlignment_)};
    const int main = axis_ == Axis::Horizontal ? 0 : 1;
    const int cross = 1 - main;
    float cursor = (inner[main] - line[main]) * fraction[main];
    ForEachChild([&](RectTransform& child) {
        const Vector2 size = child.Size();
        Vector2 offset;  // the child's upper-left corner from the padding's upper-left corner
        offset[main] = cursor;
        offset[cross] = (inner[cross] - size[cross]) * fraction[cross];
        cursor += size[main] + spacing_;
        const Vector2 wantedMin{area.XMin() + padding_.left + offset.x, area.YMax() - padding_.top - offset.y - size.y};
        const Rect current = child.RectInParent();
        child.SetAnchoredPosition(child.AnchoredPosition() + wantedMin - Vector2{current.x, current.y});
    });
}

}  // namespace eng
