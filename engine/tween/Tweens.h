#pragma once

#include <functional>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace eng {

class Object;
class Transform;

// Making tweens: each call names the target, the end value, the duration in seconds and the ease, and
// returns the handle to set further options on. The start value is read when the tween starts (after its
// delay), unless the call gives it. Tweens of transforms are tied to their transform: they end (without
// completing) once it is destroyed. Tweens play in the engine of this process (see TweenSystem).
class Tweens {
public:
    // World position; only the height; local position.
    static Tween Move(Transform& transform, Vector3 end, float duration, Ease ease = kDefaultEase);
    static Tween MoveY(Transform& transform, float endY, float duration, Ease ease = kDefaultEase);
    static Tween LocalMove(Transform& transform, Vector3 end, float duration, Ease ease = kDefaultEase);
    // World / local rotation, the short way round.
    static Tween Rotate(Transform& transform, Quaternion end, float duration, Ease ease = kDefaultEase);
    static Tween LocalRotate(Transform& transform, Quaternion end, float duration, Ease ease = kDefaultEase);
    // Turns the forward axis towards the point (with world up), the point's direction taken when it starts.
    static Tween LookAt(Transform& transform, Vector3 point, float duration, Ease ease = kDefaultEase);
    // Local scale; only its x.
    static Tween Scale(Transform& transform, Vector3 end, float duration, Ease ease = kDefaultEase);
    static Tween ScaleX(Transform& transform, float endX, float duration, Ease ease = kDefaultEase);

    // Values through a getter (read when the tween starts) and a setter (called every frame it plays):
    // fill amounts, colours' channels, anchored positions. Tie them to the object they write with SetTarget.
    static Tween FloatTo(std::function<float()> getter, std::function<void(float)> setter, float end, float duration,
                         Ease ease = kDefaultEase);
    static Tween FloatFromTo(float start, float end, float duration, std::function<void(float)> setter,
                             Ease ease = kDefaultEase);
    static Tween Vector2To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end,
                           float duration, Ease ease = kDefaultEase);
    static Tween Vector3To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                           float duration, Ease ease = kDefaultEase);
    // A counter: the setter gets the integer part (towards zero) of the running value, `end` at the end.
    static Tween CountTo(int start, int end, float duration, std::function<void(int)> setter, Ease ease = kDefaultEase);

    // Waits and does nothing: with OnComplete, a delayed call.
    static Tween Interval(float seconds);
    static Sequence MakeSequence();

    // Kills the tweens tied to the object (not parts of sequences); returns how many.
    static int Kill(const Object& target, bool complete = false);
    static int KillAll(bool complete = false);
};

}  // namespace eng
