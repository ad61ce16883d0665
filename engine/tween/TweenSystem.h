#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenSlot.h"

namespace eng {

class Clock;
class Engine;

// Owns the engine's tweens and plays them in the frame loop's tween slot (after the routines, before the
// late frame steps), in the order they were made.
//
// Time: a tween made during a frame, before the tween slot, is played to its start in that frame's slot
// (a tween of no length completes there); from the next frame on it advances by each frame's time (game
// time, or unscaled time if the tween asks). A tween made inside the slot (from a callback) first
// advances in the next frame. So a tween of d seconds made at game time t completes in the first frame
// whose time is at or past t + d, as a routine's wait would.
//
// Pooling: tween records live in a pool that only grows; a finished tween's record is reused by the next
// one. Playing tweens allocate nothing. Making one allocates only while the pool grows, and for callbacks
// and setters too large for std::function's own storage.
//
// Safety: a tween whose target (its transform, or the object given to SetTarget) is destroyed ends
// without completing; callbacks may make, kill and complete tweens, this one included.
// Main thread only.
class TweenSystem : public EngineSystem {
public:
    explicit TweenSystem(const Clock& clock);
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // The engine's tween system, added on first use.
    static TweenSystem& Of(Engine& engine);
    // The tween system of the current engine, or null when there is none yet.
    static TweenSystem* Current();

    void OnAfterRoutines() override;

    // Kills the tweens tied to the target (not parts of sequences); returns how many.
    int Kill(ObjectId target, bool complete);
    int KillAll(bool complete);
    // Tweens playing by themselves (sequences count once, their parts not at all).
    std::size_t PlayingCount() const;
    // Records in the pool, free ones included.
    std::size_t PoolSize() const { return slots_.size(); }

    // ----- for Tween handles and Tweens.h -----
    TweenSlot* Find(TweenId id);
    const TweenSlot* Find(TweenId id) const;
    TweenSlot& Create(TweenKind kind, float duration, Ease ease, TweenId& id);
    bool Kill(TweenId id, bool complete);
    // Puts a fresh tween into a sequence that has not started, at `start` seconds.
    bool AddPart(TweenId sequence, TweenId part, float start);
    // Delay plus every loop; infinite for endless loops.
    float Span(const TweenSlot& slot) const;

private:
    struct Leg {
        std::int64_t index;  // which loop
        float timeline;  // where in the loop, 0..length, backwards legs of a yoyo already turned round
    };

    void Step(std::uint32_t index, float deltaTime);
    // Plays a tween that stands alone (not a part) to `position`; finishes it when it got to its end or a
    // completion was asked for on the way.
    void Drive(std::uint32_t index, float position, bool finish);
    void Finish(std::uint32_t index);
    void Release(std::uint32_t index);
    float EndPosition(const TweenSlot& slot) const;

    // Plays the tween to `position`; true when it got to its end just now. `root` is the stand-alone tween
    // being played, whose kill (from a callback) stops the play.
    bool GoTo(std::uint32_t index, float position, std::uint32_t root);
    bool GoToTweener(TweenSlot& slot, float position);
    bool GoToSequence(std::uint32_t index, float position, std::uint32_t root);
    Leg LegAt(const TweenSlot& sequence, float time) const;
    // Moves every part of the sequence from timeline a to b; `fresh` plays the parts at a as well (the first
    // step of a pass). False when the root was killed meanwhile.
    bool PlayParts(std::uint32_t sequence, float from, float to, bool fresh, std::uint32_t root);
    void ForgetParts(std::uint32_t sequence);
    void CallCompletion(std::uint32_t index);
    bool RootKilled(std::uint32_t root) const;

    void Capture(TweenSlot& slot);
    void Write(TweenSlot& slot, float progress);

    const Clock& clock_;
    std::deque<TweenSlot> slots_;  // a deque: records stay where they are while callbacks add more
    std::vector<std::uint32_t> free_;
    std::vector<TweenId> playing_;  // stand-alone tweens in the order they were made
};

}  // namespace eng
