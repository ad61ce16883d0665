#pragma once

// The pooled record behind a Tween handle. Private to engine/tween: other folders use Tween and Tweens.

#include <cstdint>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

namespace eng {

// What a tween writes. The transform kinds write their target transform; the value kinds call a setter.
enum class TweenKind : std::uint8_t {
    Interval,  // writes nothing: waits, or carries a callback in a sequence
    Position,
    PositionY,
    LocalPosition,
    Rotation,
    LocalRotation,
    LookAt,
    Scale,
    ScaleX,
    Float,
    Int,
    Vector2,
    Vector3,
    Sequence,
};

// A kill asked for while the tween was being played (from one of its callbacks); done once the play returns.
enum class PendingKill : std::uint8_t { None, Kill, Complete };

struct FloatAccess {
    std::function<float()> get;  // empty when the start value was given
    std::function<void(float)> set;
};
struct IntAccess {
    std::function<void(int)> set;
    int start = 0, end = 0;  // kept whole: a float holds integers exactly only up to 2^24
};
struct Vector2Access {
    std::function<eng::Vector2()> get;
    std::function<void(eng::Vector2)> set;
};
struct Vector3Access {
    std::function<eng::Vector3()> get;
    std::function<void(eng::Vector3)> set;
};
using TweenAccess = std::variant<std::monostate, FloatAccess, IntAccess, Vector2Access, Vector3Access>;

struct SequencePart {
    std::uint32_t index = 0;  // the part's slot; the sequence owns it
    float start = 0;          // seconds from the sequence's start
};

struct TweenSlot {
    std::uint32_t serial = 0;  // 0: free
    TweenKind kind = TweenKind::Interval;
    Ease ease = kDefaultEase;
    LoopType loopType = LoopType::Restart;
    PendingKill pendingKill = PendingKill::None;
    bool unscaled = false;
    bool snapping = false;
    bool started = false;     // the start values have been read
    bool fixedStart = false;  // the start values were given when the tween was made
    bool nested = false;      // a part of a sequence
    bool busy = false;        // being played right now
    bool hasTarget = false;
    int loops = 1;  // -1: endless
    float delay = 0;
    float duration = 0;  // one loop; for a sequence, the end of its last part
    // Where along the tween (seconds, delay included) it was last played to; below 0 when it has not been
    // played yet (or, for a sequence's part, not yet in the sequence's current pass).
    float position = -1;
    std::int64_t createdFrame = 0;
    ObjectId target;
    // Start and end values: xyz of a vector, xyzw of a rotation, [0] of a single value; a look-at keeps
    // its point in `to` until it starts.
    float from[4] = {0, 0, 0, 0};
    float to[4] = {0, 0, 0, 0};
    std::shared_ptr<const AnimationCurve> curve;
    std::function<void()> onComplete;
    TweenAccess access;
    std::vector<SequencePart> parts;
    float lastPartStart = 0;  // where Join puts the next part
};

}  // namespace eng
