#pragma once

#include "engine/core/Object.h"
#include "engine/math/Vector2.h"

namespace eng {

class Collider;

// Began: down since the last frame; Moved / Stationary: held, moved or not since the last frame; Ended /
// Canceled: lifted (or taken away by the system) since the last frame, reported for this one frame.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen, as this frame sees it. Positions are screen pixels, (0, 0) at the bottom left.
struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position;
    Vector2 startPosition;
    Vector2 deltaPosition;  // since the last frame
    float startTime = 0;    // unscaled seconds
    // Moved farther than the drag threshold from where it began (and so no tap); dragBegan only in the
    // frame that happened.
    bool dragging = false;
    bool dragBegan = false;
    // The collider the camera's ray met under the press point, if any.
    Ref<Collider> pressedCollider;
};

// A short touch that ended where it did not drag.
struct Tap {
    int fingerId = 0;
    Vector2 position;
    float duration = 0;  // unscaled seconds from press to release
    // The collider under both the press and the release point, if any.
    Ref<Collider> collider;
};

}  // namespace eng
