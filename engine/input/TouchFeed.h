#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Vector2.h"

namespace eng {

// One finger event fed to the input system.
struct TouchFeed {
    enum class Kind : std::uint8_t { Press, Move, Release, Cancel };
    Kind kind = Kind::Press;
    int fingerId = 0;
    Vector2 position;
};

// Sees the finger events the input system takes in at the start of a frame, in order, before they apply: a
// recorder keeps them, a replay puts recorded ones in their place.
class TouchFeedHook {
public:
    virtual ~TouchFeedHook() = default;
    virtual void Taking(std::vector<TouchFeed>& events) = 0;
};

}  // namespace eng
