/*
 * Measures a line of children and places them along one main axis, with the other as the cross
 * axis. Measuring and placing share one child filter, so the same children count in both. Rebuild
 * needs its order: the object's own size, then the children's sizes, then their positions, each
 * step reading what the one before it wrote.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace eng {

// A disabled LayoutElement does not take its object out of the line, even with ignoreLayout set.
template <class Visitor>
void LayoutGroup::ForEachChild(Visitor&& visit) const {
    for (Transform* child : GetTransform().Children()) {
        const SceneObject& object = child->Owner();
        if (!object.ActiveSelf()) continue;
        const LayoutElement* element = object.GetComponent<LayoutElement>();
        if (element && element->Enabled() && element->ignoreLayout) continue;
        if (RectTransform* rect = object.GetComponent<RectTransform>()) visit(*rect);
    }
}

Vector2 LayoutGroup::ChildSize(const RectTransform& child, bool minimum) const {
    Vector2 size = child.Size();
    for (int axis = 0; axis < 2; ++axis) {
        if (controlsChildSize_[axis]) size[axis] = minimum ? Layout::MinSize(child, axis) : Layout::PreferredSize(child, axis);
    }
    return size;
}

// The children, the spacing and the padding.
Vector2 LayoutGroup::LineSize(bool minimum) const {
    // For a row of 100×40 and 50×60 with spacing 10 and padding 5 on every side, the content is
    // 160×60 and the result 170×70.
    const int main = axis_ == Axis::Horizontal ? 0 : 1;
    const int cross = 1 - main;
    Vector2 content;
    int count = 0;
    ForEachChild([&](const RectTransform& child) {
        const Vector2 size = ChildSize(child, minimum);
        content[main] += size[main];
        content[cross] = std::max(content[cross], size[cross]);
        ++count;
    });
    // Without the check an empty line would add minus one spacing.
    if (count > 1) content[main] += spacing_ * static_cast<float>(count - 1);
    return content + Vector2{padding_.left + padding_.right, padding_.top + padding_.bottom};
}

Vector2 LayoutGroup::PreferredSize() const { return LineSize(false); }

Vector2 LayoutGroup::MinSize() const { return LineSize(true); }

void LayoutGroup::Rebuild() {
    // This must come before LocalRect is read below, as it can change the area the children are
    // placed in.
    if (ContentSizeFitter* fitter = GetComponent<ContentSizeFitter>(); fitter && fitter->Enabled()) fitter->Fit();
    const RectTransform* own = GetComponent<RectTransform>();
    if (!own) return;
    if (controlsChildSize_[0] || controlsChildSize_[1]) {
        ForEachChild([&](RectTransform& child) {
            const Vector2 wanted = ChildSize(child, false);
            const Vector2 size = child.Size();
            // The anchors' share of the size stays as it is, so adding the difference gives the
            // wanted size under any anchors: size 100 with sizeDelta -20, wanted 130, gives
            // sizeDelta 10. Equal sizes skip the write, which would lay out the child's own
            // children again.
            if (wanted != size) child.SetSizeDelta(child.SizeDelta() + wanted - size);
        });
    }
    const Rect area = own->LocalRect();
    // The free space inside the padding, measured from its upper-left corner, y growing downwards.
    const Vector2 inner{area.width - padding_.left - padding_.right, area.height - padding_.top - padding_.bottom};
    const Vector2 line = PreferredSize() - Vector2{padding_.left + padding_.right, padding_.top + padding_.bottom};
    const Vector2 fraction{ColumnFraction(childAlignment_), RowFraction(childAlignment_)};
    const int main = axis_ == Axis::Horizontal ? 0 : 1;
    const int cross = 1 - main;
    // With 200 inside the padding, a line of 160 and a fraction of 0.5, the line starts at 20. A
    // line longer than the space gives a negative start, so it sticks out on both sides at 0.5.
    float cursor = (inner[main] - line[main]) * fraction[main];
    ForEachChild([&](RectTransform& child) {
        const Vector2 size = child.Size();
        Vector2 offset;  // the child's upper-left corner from the padding's upper-left corner
        offset[main] = cursor;
        offset[cross] = (inner[cross] - size[cross]) * fraction[cross];
        cursor += size[main] + spacing_;
        // Offsets count down from the top but a rectangle starts at its lower edge, so y is
        // flipped: YMax 100, top padding 10, offset 20 and height 30 give 40.
        const Vector2 wantedMin{area.XMin() + padding_.left + offset.x, area.YMax() - padding_.top - offset.y - size.y};
        const Rect current = child.RectInParent();
        const Vector2 shift = wantedMin - Vector2{current.x, current.y};
        // Moving by the difference works whatever the child's anchors and pivot are.
        if (shift != Vector2::Zero()) child.SetAnchoredPosition(child.AnchoredPosition() + shift);
    });
}

}  // namespace eng
