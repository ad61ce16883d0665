#pragma once

#include "engine/ui/PointerEvent.h"

namespace eng {

class SceneObject;

// Sends pointer events to the handlers of an object: every enabled component of it that is a DragHandler,
// in the order they were added. A drag goes to the first object, from the pressed one up its parents, that
// has a handler (FindDragTarget); its begin, drags and end all go there.
class UiEvents {
public:
    static SceneObject* FindDragTarget(SceneObject& pressed);
    // Whether any handler received it.
    static bool BeginDrag(SceneObject& target, const PointerEvent& event);
    static bool Drag(SceneObject& target, const PointerEvent& event);
    static bool EndDrag(SceneObject& target, const PointerEvent& event);
};

}  // namespace eng
