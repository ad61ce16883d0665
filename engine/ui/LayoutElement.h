#pragma once

#include "engine/core/Component.h"

namespace eng {

// Overrides the sizes the layout gives its object: the least size it may take and the size it would like,
// per axis; a negative value (the default) leaves that one to the object's own layout (its layout group or
// text, else its rectangle). With ignoreLayout its object takes no part in its parent's layout group.
class LayoutElement : public Component {
public:
    float minWidth = -1;
    float minHeight = -1;
    float preferredWidth = -1;
    float preferredHeight = -1;
    bool ignoreLayout = false;

    float Min(int axis) const { return axis == 0 ? minWidth : minHeight; }
    float Preferred(int axis) const { return axis == 0 ? preferredWidth : preferredHeight; }
};

}  // namespace eng
