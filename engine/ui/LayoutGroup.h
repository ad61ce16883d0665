#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Alignment.h"

namespace eng {

class RectTransform;

// Lines up the active child rectangles of its object in a row (horizontal) or a column (vertical), in child
// order, inside the padding and with `spacing` between them (children whose LayoutElement ignores layout
// take no part). Each child keeps its own size, unless the group controls the child size on an axis: then it
// sizes each child to the child's preferred size there (see Layout). The line as a whole, and each child
// across it, is placed by `childAlignment`. Laid out every frame, after the frame steps, and at once by
// Rebuild().
class LayoutGroup : public Component {
public:
    enum class Axis { Horizontal, Vertical };
    struct Padding {
        float left = 0, right = 0, top = 0, bottom = 0;
    };

    Axis GetAxis() const { return axis_; }
    void SetAxis(Axis axis) { axis_ = axis; }
    const Padding& GetPadding() const { return padding_; }
    void SetPadding(const Padding& padding) { padding_ = padding; }
    float Spacing() const { return spacing_; }
    void SetSpacing(float spacing) { spacing_ = spacing; }
    Alignment ChildAlignment() const { return childAlignment_; }
    void SetChildAlignment(Alignment alignment) { childAlignment_ = alignment; }
    bool ControlsChildSize(int axis) const { return controlsChildSize_[axis]; }
    void SetControlsChildSize(int axis, bool controls) { controlsChildSize_[axis] = controls; }

    // The size that holds the children (each at its preferred size, or its own when the group does not
    // control it), the spacing and the padding.
    Vector2 PreferredSize() const;
    // The same with each controlled child at its minimum size.
    Vector2 MinSize() const;
    // Fits the object's size (when it has a ContentSizeFitter), then sizes and places the children, now.
    void Rebuild();

    void OnLateFrame() override { Rebuild(); }

private:
    template <class Visitor>
    void ForEachChild(Visitor&& visit) const;
    // The size of a child in the line: its own, or its minimum or preferred size on a controlled axis.
    Vector2 ChildSize(const RectTransform& child, bool minimum) const;
    Vector2 LineSize(bool minimum) const;

    Axis axis_ = Axis::Horizontal;
    Padding padding_;
    float spacing_ = 0;
    Alignment childAlignment_ = Alignment::UpperLeft;
    bool controlsChildSize_[2] = {false, false};
};

}  // namespace eng
