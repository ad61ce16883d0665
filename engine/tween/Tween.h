#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/tween/Ease.h"

namespace eng {

class AnimationCurve;
class Object;

// A tween's identity: its slot in the tween pool and the serial the slot had when the tween was made.
// Serials are never reused (not even by a later engine), so a handle to a finished tween stays stale.
struct TweenId {
    std::uint32_t index = 0;
    std::uint32_t serial = 0;  // 0: no tween

    friend constexpr bool operator==(TweenId, TweenId) = default;
};

// Restart plays every loop from the start value; Yoyo plays every second loop backwards.
enum class LoopType : std::uint8_t { Restart, Yoyo };

// A handle to a running tween, like a Ref: it tests false once the tween has completed or was killed, and
// every call on a stale handle does nothing (setters return the handle unchanged, Kill returns false).
// Tweens are made by the functions of Tweens.h; options are set on the handle right after, before the
// first frame steps it:
//   Tweens::MoveY(root, 0, 0.6f, Ease::OutCubic).SetDelay(0.2f).OnComplete([this] { Landed(); });
// Main thread only.
class Tween {
public:
    Tween() = default;
    explicit Tween(TweenId id) : id_(id) {}

    TweenId Id() const { return id_; }
    // Still playing (or waiting for its delay).
    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }
    // Inside a sequence: it plays as the sequence says and is killed with it.
    bool IsNested() const;
    // One loop, without the delay (a sequence: from its start to the end of its last part).
    float Duration() const;

    Tween& SetEase(Ease ease);
    // A curve evaluated at the progress 0..1 instead of a named ease (it may overshoot or end off 1).
    Tween& SetEase(std::shared_ptr<const AnimationCurve> curve);
    // Waits this long (once, not per loop) before it starts. The start value is read when it starts.
    Tween& SetDelay(float seconds);
    // Plays `loops` times (-1: for ever; 0 counts as 1).
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Advances with the unscaled frame time, so that it runs while the game is paused.
    Tween& SetUnscaledTime(bool unscaled = true);
    // Float and vector values are rounded to whole units (halves to even) before they are written.
    Tween& SetSnapping(bool snapping = true);
    // Ties the tween to an object: the tween ends (without completing) once the object is destroyed, and
    // Tweens::Kill(object) finds it. Tweens of transforms are tied to their transform already.
    Tween& SetTarget(const Object& target);
    // Called when the tween completes: by playing to its end, or by Kill(true). Not called when it is
    // killed without completing.
    Tween& OnComplete(std::function<void()> callback);

    // Ends the tween; with `complete` it first jumps to its end value (for endless loops, the end of the
    // current loop) and calls its completion. False for a stale handle and for a tween inside a sequence
    // (kill the sequence). Killing a tween from inside its own callbacks takes effect when they return.
    bool Kill(bool complete = false);
    bool Complete() { return Kill(true); }

    friend bool operator==(const Tween&, const Tween&) = default;

protected:
    TweenId id_;
};

// Tweens played one after another or side by side as one tween: made by Tweens::MakeSequence(), filled
// before the first frame steps it (parts added later are refused), and then set up and killed like any
// tween. Each part keeps its own ease, delay and loops (endless loops count as one); the sequence's own
// ease does nothing. A part must be a fresh tween that no frame has stepped yet; it stops playing by itself
// and plays inside the sequence, reading its start value when the sequence reaches it. When a sequence
// loops, its parts start over from the start values they read the first time.
class Sequence : public Tween {
public:
    Sequence() = default;
    explicit Sequence(TweenId id) : Tween(id) {}

    // After everything added so far.
    Sequence& Append(Tween tween);
    // At the same time as the last tween appended (or inserted).
    Sequence& Join(Tween tween);
    // At `time` seconds from the sequence's start.
    Sequence& Insert(float time, Tween tween);
    Sequence& AppendInterval(float seconds);
    // Called each time the sequence passes this point playing forwards.
    Sequence& AppendCallback(std::function<void()> callback);
};

}  // namespace eng
