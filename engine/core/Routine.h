#pragma once

#include <concepts>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace eng {

class RoutineScheduler;
struct RoutineState;

using RoutineId = std::uint64_t;

// What a suspended routine waits for. Each routine has exactly one wait at a time.
struct RoutineWait {
    enum class Kind { None, NextFrame, GameTime, RealTime, EndOfFrame, Predicate, Child };
    RoutineWait() = default;
    explicit RoutineWait(Kind waitKind) : kind(waitKind) {}

    Kind kind = Kind::None;
    float until = 0;                  // GameTime, RealTime
    std::function<bool()> predicate;  // Predicate
    RoutineId child = 0;              // Child
};

// Awaitables for routines. A wait for the next frame resumes after the frame steps of the next frame;
// timed waits use game time, or real time for SecondsRealtime.
struct NextFrame {};
struct EndOfFrame {};
struct Seconds {
    float seconds;
};
struct SecondsRealtime {
    float seconds;
};
struct Until {
    std::function<bool()> predicate;
};

// Anything with IsDone(), such as a web request or a resource operation, can be awaited: the routine
// resumes in the first routine pass in which it reports done.
template <class T>
concept PolledOperation = requires(const T& operation) {
    { operation.IsDone() } -> std::convertible_to<bool>;
};

// The return type of a routine: a C++20 coroutine that the frame loop resumes once per frame.
// A Routine object owns its coroutine until it is started (Component::StartRoutine, or awaited by another
// routine, which then waits until it has finished).
class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        std::exception_ptr failure;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { failure = std::current_exception(); }

        auto await_transform(NextFrame) { return Wait(RoutineWait(RoutineWait::Kind::NextFrame)); }
        auto await_transform(EndOfFrame) { return Wait(RoutineWait(RoutineWait::Kind::EndOfFrame)); }
        auto await_transform(Seconds wait) { return Wait(TimedWait(RoutineWait::Kind::GameTime, wait.seconds)); }
        auto await_transform(SecondsRealtime wait) {
            return Wait(TimedWait(RoutineWait::Kind::RealTime, wait.seconds));
        }
        auto await_transform(Until wait) { return Wait(PredicateWait(std::move(wait.predicate))); }
        template <PolledOperation T>
        auto await_transform(T& operation) {
            return Wait(PredicateWait([&operation] { return static_cast<bool>(operation.IsDone()); }));
        }
        template <PolledOperation T>
        auto await_transform(T* operation) {
            return Wait(PredicateWait([operation] { return !operation || operation->IsDone(); }));
        }
        template <PolledOperation T>
        auto await_transform(const std::shared_ptr<T>& operation) {
            return Wait(PredicateWait([operation] { return !operation || operation->IsDone(); }));
        }
        auto await_transform(Routine&& child);

    private:
        struct WaitAwaiter {
            promise_type* promise;
            RoutineWait wait;
            bool await_ready();
            void await_suspend(std::coroutine_handle<>);
            void await_resume() {}
        };
        struct ChildAwaiter {
            promise_type* promise;
            std::coroutine_handle<promise_type> child;
            bool await_ready() { return false; }
            bool await_suspend(std::coroutine_handle<>);
            void await_resume() {}
        };
        WaitAwaiter Wait(RoutineWait wait) { return {this, std::move(wait)}; }
        static RoutineWait TimedWait(RoutineWait::Kind kind, float seconds);
        static RoutineWait PredicateWait(std::function<bool()> predicate);
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    ~Routine();

    bool IsValid() const { return static_cast<bool>(handle_); }
    // Gives up ownership of the coroutine (the scheduler takes it).
    std::coroutine_handle<promise_type> Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
    std::coroutine_handle<promise_type> handle_;
};

inline auto Routine::promise_type::await_transform(Routine&& child) { return ChildAwaiter{this, child.Release()}; }

}  // namespace eng
