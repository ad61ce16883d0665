#pragma once

#include <functional>
#include <memory>
#include <queue>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace eng {

class Clock;
class Component;

// One running routine: its coroutine, what it waits for, and who owns it.
struct RoutineState {
    RoutineId id = 0;
    std::coroutine_handle<Routine::promise_type> handle;
    Ref<Component> owner;
    const Component* ownerKey = nullptr;  // the owner as it was at the start, for the per-owner count
    bool hasOwner = false;
    std::weak_ptr<const void> lifetime;  // see RoutineScheduler::TieToLifetime
    bool hasLifetime = false;
    std::string name;
    RoutineWait wait;
    RoutineState* parent = nullptr;  // the routine that awaits this one, if any
    bool stopped = false;
    bool running = false;       // inside its resume
    bool retired = false;       // stopped and its coroutine destroyed; the state itself goes later
    std::uint64_t serial = 0;   // bumped whenever the wait changes, so that old agenda entries are ignored
};

// Runs the routines of one engine. The frame loop calls ResumeFramePass after the frame steps and
// ResumeEndOfFramePass after rendering. Within a pass routines resume in the order they were started.
// A pass looks only at the routines that may be due: those waiting for the next frame or a condition, and
// the timed waits whose time has come (kept by wake time), so routines asleep on a long wait cost nothing.
// A routine whose owner has been destroyed, or whose lifetime has expired, ends when the pass looks at it.
// Main thread only.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Clock& clock);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine at once up to its first wait. Returns 0 when the routine was already finished by then
    // (or was not valid).
    RoutineId Start(Routine routine, Component* owner, std::string name = {});
    void Stop(RoutineId id);
    void StopNamed(const Component* owner, const std::string& name);
    void StopAll(const Component* owner);
    void StopEverything();
    // Ends the routine (and the children it awaits) at the next pass once `lifetime` has expired, as if its
    // owner had been destroyed: a script's routine ends with its environment so, whatever it waits for.
    void TieToLifetime(RoutineId id, std::weak_ptr<const void> lifetime);

    bool IsRunning(RoutineId id) const;
    std::size_t Count() const;

    void ResumeFramePass();
    void ResumeEndOfFramePass();

    // Used by the awaiters.
    const Clock& GetClock() const { return clock_; }
    RoutineState& StartChild(std::coroutine_handle<Routine::promise_type> child, RoutineState& parent);
    bool IsFinished(const RoutineState& state) const;

private:
    // One routine on the agenda of a pass, valid while the routine still waits with the same serial.
    struct Entry {
        RoutineId id;
        RoutineState* state;
        std::uint64_t serial;
        bool operator>(const Entry& other) const { return id > other.id; }
    };
    struct Timer {
        float until;
        Entry entry;
        bool operator>(const Timer& other) const { return until > other.until; }
    };
    using TimerQueue = std::priority_queue<Timer, std::vector<Timer>, std::greater<Timer>>;

    bool OwnerGone(const RoutineState& state) const;
    void Resume(RoutineState& state);
    void Finish(RoutineState& state);
    void StopState(RoutineState& state);
    void MarkStopped(RoutineState& state);
    RoutineState& Add(std::coroutine_handle<Routine::promise_type> handle, Component* owner, std::string name);
    // Puts a routine whose wait just changed on the agenda that waits for it.
    void Schedule(RoutineState& state);
    static bool Current(const Entry& entry);
    bool DueInFramePass(const RoutineState& state, float gameTime, float realTime) const;
    void StopExpiredLifetimes();
    void TakeDueTimers(TimerQueue& timers, float now, std::vector<Entry>& agenda);
    static void SortById(std::vector<Entry>& entries);
    void Compact();
    void DropRetired();

    const Clock& clock_;
    std::vector<std::unique_ptr<RoutineState>> routines_;
    std::vector<Entry> polled_;      // waiting for the next frame or a condition
    std::vector<Entry> endOfFrame_;  // waiting for the end of the frame
    TimerQueue gameTimers_, realTimers_;
    std::vector<RoutineState*> stopping_;  // stopped, their coroutines still to be destroyed
    std::size_t retiredCount_ = 0;
    // The frame pass under way: its agenda, the routine it is at, and the first id it does not resume.
    // The lifetimes routines are tied to (TieToLifetime), one entry each.
    std::vector<std::weak_ptr<const void>> lifetimes_;
    std::vector<Entry> agenda_;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> lateArrivals_;
    bool inFramePass_ = false;
    RoutineId passAt_ = 0, passLimit_ = 0;
    // Routines held per owner (until they are compacted away), so that stopping the routines of a component
    // that has none, as every destroyed or deactivated component does, costs no walk over all routines.
    std::unordered_map<const Component*, int> ownedCounts_;
    RoutineId nextId_ = 1;
    int passDepth_ = 0;
};

}  // namespace eng
