#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <cmath>

#include "engine/assert/Assert.h"
#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace eng {

// ----- Routine and its awaiters -----

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

RoutineWait Routine::promise_type::TimedWait(RoutineWait::Kind kind, float seconds) {
    const Clock& clock = Engine::Get().Routines().GetClock();
    const float now = kind == RoutineWait::Kind::GameTime ? clock.Time() : clock.RealtimeSinceStartup();
    RoutineWait wait(kind);
    wait.until = now + seconds;
    return wait;
}

RoutineWait Routine::promise_type::PredicateWait(std::function<bool()> predicate) {
    RoutineWait wait(RoutineWait::Kind::Predicate);
    wait.predicate = std::move(predicate);
    return wait;
}

bool Routine::promise_type::WaitAwaiter::await_ready() {
    return wait.kind == RoutineWait::Kind::Predicate && wait.predicate();
}

void Routine::promise_type::WaitAwaiter::await_suspend(std::coroutine_handle<>) {
    ENG_ASSERT(promise->state, "a Routine must be started with StartRoutine before it can wait");
    promise->state->wait = std::move(wait);
}

bool Routine::promise_type::ChildAwaiter::await_suspend(std::coroutine_handle<>) {
    ENG_ASSERT(promise->state, "a Routine must be started with StartRoutine before it can wait");
    if (!child) return false;
    RoutineScheduler& scheduler = Engine::Get().Routines();
    RoutineState& childState = scheduler.StartChild(child, *promise->state);
    // A child that finished within its first run leaves the parent running.
    return !scheduler.IsFinished(childState);
}

// ----- RoutineScheduler -----

RoutineScheduler::RoutineScheduler(const Clock& clock) : clock_(clock) {}

RoutineScheduler::~RoutineScheduler() {
    for (auto& state : routines_) {
        if (state->handle) state->handle.destroy();
    }
}

RoutineState& RoutineScheduler::Add(std::coroutine_handle<Routine::promise_type> handle, Component* owner,
                                    std::string name) {
    auto state = std::make_unique<RoutineState>();
    state->id = nextId_++;
    state->handle = handle;
    state->owner = owner;
    state->ownerKey = owner;
    state->hasOwner = owner != nullptr;
    if (owner) ++ownedCounts_[owner];
    state->name = std::move(name);
    handle.promise().state = state.get();
    routines_.push_back(std::move(state));
    return *routines_.back();
}

RoutineId RoutineScheduler::Start(Routine routine, Component* owner, std::string name) {
    if (!routine.IsValid()) return 0;
    RoutineState& state = Add(routine.Release(), owner, std::move(name));
    const RoutineId id = state.id;
    ++passDepth_;
    Resume(state);
    --passDepth_;
    const bool running = !state.stopped;  // read before compacting, which may free the state
    Compact();
    return running ? id : 0;
}

RoutineState& RoutineScheduler::StartChild(std::coroutine_handle<Routine::promise_type> child, RoutineState& parent) {
    RoutineState& state = Add(child, parent.owner.Get(), parent.name);
    state.hasOwner = parent.hasOwner;
    state.lifetime = parent.lifetime;
    state.hasLifetime = parent.hasLifetime;
    state.parent = &parent;
    ++passDepth_;
    Resume(state);
    --passDepth_;
    // The parent starts waiting only once the child has suspended: a child that finishes within its first
    // run must not resume the parent, which is still inside its own await.
    if (!IsFinished(state)) {
        parent.wait = RoutineWait(RoutineWait::Kind::Child);
        parent.wait.child = state.id;
        ++parent.serial;  // whatever it waited for before is off its agenda
    }
    return state;
}

bool RoutineScheduler::IsFinished(const RoutineState& state) const { return !state.handle || state.stopped; }

bool RoutineScheduler::OwnerGone(const RoutineState& state) const {
    return (state.hasOwner && !state.owner) || (state.hasLifetime && state.lifetime.expired());
}

void RoutineScheduler::Resume(RoutineState& state) {
    ENG_ASSERT(!state.running, "a routine was resumed while it runs: step the frame loop and resume routines from "
                               "outside of every routine, never from inside one");
    ENG_ASSERT(state.handle && !state.handle.done(), "a finished routine was resumed");
    state.wait = {};
    state.running = true;
    state.handle.resume();
    state.running = false;
    Routine::promise_type& promise = state.handle.promise();
    if (promise.failure) {
        try {
            std::rethrow_exception(std::exchange(promise.failure, nullptr));
        } catch (const std::exception& error) {
            Log::Error("routine '" + state.name + "' failed: " + error.what());
        } catch (...) {
            Log::Error("routine '" + state.name + "' failed with an unknown exception");
        }
    }
    if (state.handle.done()) {
        Finish(state);
    } else if (!state.stopped) {
        Schedule(state);
    }
}

void RoutineScheduler::Finish(RoutineState& state) {
    state.handle.destroy();
    state.handle = {};
    if (!state.stopped) MarkStopped(state);
    RoutineState* parent = std::exchange(state.parent, nullptr);
    if (parent && !parent->stopped && parent->wait.kind == RoutineWait::Kind::Child && parent->wait.child == state.id) {
        if (OwnerGone(*parent)) {
            StopState(*parent);
        } else {
            Resume(*parent);
        }
    }
}

void RoutineScheduler::MarkStopped(RoutineState& state) {
    state.stopped = true;
    stopping_.push_back(&state);
}

void RoutineScheduler::StopState(RoutineState& state) {
    if (state.stopped) return;
    MarkStopped(state);
    // Children awaited by this routine end with it.
    for (auto& other : routines_) {
        if (other->parent == &state) {
            other->parent = nullptr;
            StopState(*other);
        }
    }
    // A parent whose child was stopped carries on at the next frame instead of waiting for ever.
    if (state.parent && !state.parent->stopped) {
        state.parent->wait = RoutineWait(RoutineWait::Kind::NextFrame);
        Schedule(*state.parent);
    }
    state.parent = nullptr;
    // The coroutine frame may be the one running right now (a routine that stops itself), so it is destroyed
    // when the list is compacted, outside of any resume.
}

void RoutineScheduler::Stop(RoutineId id) {
    for (auto& state : routines_) {
        if (state->id == id) StopState(*state);
    }
    Compact();
}

void RoutineScheduler::StopNamed(const Component* owner, const std::string& name) {
    for (auto& state : routines_) {
        if (state->owner.Get() == owner && state->name == name && !state->parent) StopState(*state);
    }
    Compact();
}

void RoutineScheduler::StopAll(const Component* owner) {
    if (!ownedCounts_.contains(owner)) return;
    for (auto& state : routines_) {
        if (state->hasOwner && state->owner.Get() == owner) StopState(*state);
    }
    Compact();
}

void RoutineScheduler::TieToLifetime(RoutineId id, std::weak_ptr<const void> lifetime) {
    for (auto& state : routines_) {
        if (state->id != id || state->stopped) continue;
        state->lifetime = lifetime;
        state->hasLifetime = true;
    }
    const auto same = [&lifetime](const std::weak_ptr<const void>& known) {
        return !known.owner_before(lifetime) && !lifetime.owner_before(known);
    };
    if (std::none_of(lifetimes_.begin(), lifetimes_.end(), same)) lifetimes_.push_back(std::move(lifetime));
}

// A pass looks only at the routines that may be due, so the routines of a lifetime that has just expired (an
// environment that closed) are stopped here, whatever they wait for: a scan of the routines only when one has.
void RoutineScheduler::StopExpiredLifetimes() {
    const auto expired = [](const std::weak_ptr<const void>& lifetime) { return lifetime.expired(); };
    if (std::none_of(lifetimes_.begin(), lifetimes_.end(), expired)) return;
    for (auto& state : routines_) {
        if (!state->stopped && state->hasLifetime && state->lifetime.expired()) StopState(*state);
    }
    std::erase_if(lifetimes_, expired);
}

void RoutineScheduler::StopEverything() {
    for (auto& state : routines_) StopState(*state);
    Compact();
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
    return std::any_of(routines_.begin(), routines_.end(),
                       [id](const auto& state) { return state->id == id && !state->stopped; });
}

std::size_t RoutineScheduler::Count() const {
    return std::count_if(routines_.begin(), routines_.end(), [](const auto& state) { return !state->stopped; });
}

// ----- the agendas -----

bool RoutineScheduler::Current(const Entry& entry) {
    const RoutineState& state = *entry.state;
    return !state.retired && !state.stopped && state.serial == entry.serial;
}

void RoutineScheduler::Schedule(RoutineState& state) {
    const Entry entry{state.id, &state, ++state.serial};
    const RoutineWait& wait = state.wait;
    switch (wait.kind) {
        case RoutineWait::Kind::None:
        case RoutineWait::Kind::NextFrame:
        case RoutineWait::Kind::Predicate:
            // A routine further down the frame pass under way (a parent whose child was just stopped)
            // is still resumed in this pass, as the pass reaches it.
            if (inFramePass_ && state.id > passAt_ && state.id < passLimit_) {
                lateArrivals_.push(entry);
            } else {
                polled_.push_back(entry);
            }
            break;
        case RoutineWait::Kind::GameTime:
        case RoutineWait::Kind::RealTime:
            // A wait until "not a number" never ends: it needs no timer.
            if (std::isnan(wait.until)) break;
            (wait.kind == RoutineWait::Kind::GameTime ? gameTimers_ : realTimers_).push({wait.until, entry});
            break;
        case RoutineWait::Kind::EndOfFrame: endOfFrame_.push_back(entry); break;
        case RoutineWait::Kind::Child: break;
    }
}

bool RoutineScheduler::DueInFramePass(const RoutineState& state, float gameTime, float realTime) const {
    const RoutineWait& wait = state.wait;
    switch (wait.kind) {
        case RoutineWait::Kind::None:
        case RoutineWait::Kind::NextFrame: return true;
        case RoutineWait::Kind::GameTime: return gameTime >= wait.until;
        case RoutineWait::Kind::RealTime: return realTime >= wait.until;
        case RoutineWait::Kind::Predicate: return wait.predicate();
        case RoutineWait::Kind::EndOfFrame:
        case RoutineWait::Kind::Child: return false;
    }
    return false;
}

void RoutineScheduler::TakeDueTimers(TimerQueue& timers, float now, std::vector<Entry>& agenda) {
    while (!timers.empty() && timers.top().until <= now) {
        agenda.push_back(timers.top().entry);
        timers.pop();
    }
}

void RoutineScheduler::SortById(std::vector<Entry>& entries) {
    const auto byId = [](const Entry& x, const Entry& y) { return x.id < y.id; };
    // Routines mostly go back on an agenda in the order they were resumed, which is already this order.
    if (!std::is_sorted(entries.begin(), entries.end(), byId)) std::sort(entries.begin(), entries.end(), byId);
}

void RoutineScheduler::ResumeFramePass() {
    ENG_ASSERT(!inFramePass_, "a routine was resumed while it runs: a frame pass was started from inside a routine; "
                              "only the frame loop resumes routines");
    ++passDepth_;
    StopExpiredLifetimes();
    const float gameTime = clock_.Time();
    const float realTime = clock_.RealtimeSinceStartup();
    agenda_.clear();
    std::swap(agenda_, polled_);
    TakeDueTimers(gameTimers_, gameTime, agenda_);
    TakeDueTimers(realTimers_, realTime, agenda_);
    SortById(agenda_);
    // Routines started during the pass have already run up to their first wait: only those present at the
    // start are resumed.
    inFramePass_ = true;
    passAt_ = 0;
    passLimit_ = nextId_;
    std::size_t next = 0;
    for (;;) {
        Entry entry;
        if (!lateArrivals_.empty() && (next == agenda_.size() || lateArrivals_.top().id < agenda_[next].id)) {
            entry = lateArrivals_.top();
            lateArrivals_.pop();
        } else if (next < agenda_.size()) {
            entry = agenda_[next++];
        } else {
            break;
        }
        if (!Current(entry)) continue;
        RoutineState& state = *entry.state;
        passAt_ = state.id;
        if (OwnerGone(state)) {
            StopState(state);
        } else if (DueInFramePass(state, gameTime, realTime)) {
            Resume(state);
        } else {
            polled_.push_back(entry);  // a condition not met yet: asked again next frame
        }
    }
    inFramePass_ = false;
    --passDepth_;
    Compact();
}

void RoutineScheduler::ResumeEndOfFramePass() {
    ++passDepth_;
    agenda_.clear();
    std::swap(agenda_, endOfFrame_);
    SortById(agenda_);
    for (const Entry& entry : agenda_) {
        if (!Current(entry)) continue;
        RoutineState& state = *entry.state;
        if (OwnerGone(state)) {
            StopState(state);
        } else {
            Resume(state);
        }
    }
    --passDepth_;
    Compact();
}

// Stopped routines have their coroutines destroyed here, outside of any resume; their states are dropped
// from the list once they are a good part of it.
void RoutineScheduler::Compact() {
    if (passDepth_ > 0) return;
    for (RoutineState* state : stopping_) {
        if (state->handle) state->handle.destroy();
        state->handle = {};
        if (state->ownerKey) {
            auto owned = ownedCounts_.find(state->ownerKey);
            if (--owned->second == 0) ownedCounts_.erase(owned);
        }
        state->retired = true;
        ++retiredCount_;
    }
    stopping_.clear();
    if (retiredCount_ * 2 > routines_.size()) DropRetired();
}

void RoutineScheduler::DropRetired() {
    const auto retired = [](const Entry& entry) { return entry.state->retired; };
    std::erase_if(polled_, retired);
    std::erase_if(endOfFrame_, retired);
    for (TimerQueue* timers : {&gameTimers_, &realTimers_}) {
        TimerQueue kept;
        for (; !timers->empty(); timers->pop()) {
            if (!timers->top().entry.state->retired) kept.push(timers->top());
        }
        *timers = std::move(kept);
    }
    std::erase_if(routines_, [](const std::unique_ptr<RoutineState>& state) { return state->retired; });
    retiredCount_ = 0;
}

}  // namespace eng
