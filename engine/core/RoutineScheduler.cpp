#include "engine/core/RoutineScheduler.h"

#include <algorithm>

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
    if (state.handle.done()) Finish(state);
}

void RoutineScheduler::Finish(RoutineState& state) {
    state.handle.destroy();
    state.handle = {};
    state.stopped = true;
    RoutineState* parent = std::exchange(state.parent, nullptr);
    if (parent && !parent->stopped && parent->wait.kind == RoutineWait::Kind::Child && parent->wait.child == state.id) {
        if (OwnerGone(*parent)) {
            StopState(*parent);
        } else {
            Resume(*parent);
        }
    }
}

void RoutineScheduler::StopState(RoutineState& state) {
    if (state.stopped) return;
    state.stopped = true;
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

void RoutineScheduler::ResumeFramePass() {
    ++passDepth_;
    const float gameTime = clock_.Time();
    const float realTime = clock_.RealtimeSinceStartup();
    // Routines started during the pass have already run up to their first wait: only those present at the
    // start are resumed.
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineState& state = *routines_[i];
        if (state.stopped) continue;
        if (OwnerGone(state)) {
            StopState(state);
            continue;
        }
        const RoutineWait& wait = state.wait;
        bool due = false;
        switch (wait.kind) {
            case RoutineWait::Kind::None:
            case RoutineWait::Kind::NextFrame: due = true; break;
            case RoutineWait::Kind::GameTime: due = gameTime >= wait.until; break;
            case RoutineWait::Kind::RealTime: due = realTime >= wait.until; break;
            case RoutineWait::Kind::Predicate: due = wait.predicate(); break;
            case RoutineWait::Kind::EndOfFrame:
            case RoutineWait::Kind::Child: due = false; break;
        }
        if (due && !state.stopped) Resume(state);
    }
    --passDepth_;
    Compact();
}

void RoutineScheduler::ResumeEndOfFramePass() {
    ++passDepth_;
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineState& state = *routines_[i];
        if (state.stopped || state.wait.kind != RoutineWait::Kind::EndOfFrame) continue;
        if (OwnerGone(state)) {
            StopState(state);
        } else {
            Resume(state);
        }
    }
    --passDepth_;
    Compact();
}

void RoutineScheduler::Compact() {
    if (passDepth_ > 0) return;
    std::erase_if(routines_, [this](const std::unique_ptr<RoutineState>& state) {
        if (!state->stopped) return false;
        if (state->ownerKey) {
            auto owned = ownedCounts_.find(state->ownerKey);
            if (--owned->second == 0) ownedCounts_.erase(owned);
        }
        if (state->handle) state->handle.destroy();
        return true;
    });
}

}  // namespace eng
