#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/input/Touch.h"

namespace eng {

// Makes an object's colliders answer taps: onTap is raised when a touch is pressed and released on the same
// collider of this object (see InputSystem).
class Tappable : public Component {
public:
    Event<const Touch&> onTap;
};

}  // namespace eng
