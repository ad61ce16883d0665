#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/tween/Tween.h"

namespace eng {
class RectTransform;
}

namespace thimbra {

// Moves its UI element from one UI element to another (a reward flying to its counter), straight in 0.9 s, or
// with a burst first: 0.3 s to a random point up to 200 units away on each axis (snapped to whole units), then
// 0.8 s to the end. Raises onFlyComplete on arrival.
class UIFlyScript : public eng::Component {
public:
    static constexpr float kStraightDuration = 0.9f;
    static constexpr float kBurstDuration = 0.3f;
    static constexpr float kAfterBurstDuration = 0.8f;
    static constexpr float kBurstRange = 200;
    void Run(eng::RectTransform* root, eng::RectTransform* from, eng::RectTransform* to, bool spread);

    eng::Event<> onFlyComplete;

    // ----- fields, as the scripts see them -----
    eng::Ref<eng::RectTransform> _selfRectTrans;
    eng::Tween _tween;

private:
    // Where the element stands on the screen, as a point of `root`, through the UI camera.
    static eng::Vector2 PointIn(eng::RectTransform& root, const eng::RectTransform& element);
};

}  // namespace thimbra
