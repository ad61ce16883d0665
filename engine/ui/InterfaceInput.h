#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvent.h"

namespace eng {

class SceneObject;

// Hands the frame's touches to the interface, as the interface's event system: a touch that goes down on an
// element (UiRaycast) and then drags sends begin, drag and end to the first object up from that element with
// drag handlers (UiEvents); a touch that ends without dragging on the element it went down on clicks the first
// Button up from there. While it is active it tells the touch kit which points lie over the interface, for the
// kit's interface setting. One per interface root is enough.
class InterfaceInput : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    struct Finger {
        int fingerId = 0;
        Ref<SceneObject> pressed;
        Ref<SceneObject> dragTarget;
        Vector2 lastPosition;
        bool dragging = false;
    };

    Finger* Find(int fingerId);
    void Release(Finger& finger, const PointerEvent& event, bool clicks);

    std::vector<Finger> fingers_;
};

}  // namespace eng
