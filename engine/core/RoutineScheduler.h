#pragma once

#include <memory>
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
    bool running = false;  // inside its resume
};

// Runs the routines of one engine. The frame loop calls ResumeFramePass after the frame steps and
// ResumeEndOfFramePass after rendering. A routine whose owner has been destroyed, or whose lifetime has
// expired, ends at the next pass. Main thread only.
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
    bool OwnerGone(const RoutineState& state) const;
    void Resume(RoutineState& state);
    void Finish(RoutineState& state);
    void StopState(RoutineState& state);
    RoutineState& Add(std::coroutine_handle<Routine::promise_type> handle, Component* owner, std::string name);
    void Compact();

    const Clock& clock_;
    std::vector<std::unique_ptr<RoutineState>> routines_;
    // Routines held per owner (until they are compacted away), so that stopping the routines of a component
    // that has none, as every destroyed or deactivated component does, costs no walk over all routines.
    std::unordered_map<const Component*, int> ownedCounts_;
    RoutineId nextId_ = 1;
    int passDepth_ = 0;
};

}  // namespace eng
