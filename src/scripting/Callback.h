#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace thimbra {

// A listener of the event bus: a function with its own identity, like a delegate. Copies are the same
// listener (they compare equal), so the copy kept by the caller removes what it added.
template <class... A>
class Callback {
public:
    using Function = std::function<void(A...)>;

    Callback() = default;
    template <class F>
        requires std::is_invocable_v<const F&, A...> && (!std::is_same_v<std::remove_cvref_t<F>, Callback>)
    Callback(F function) : target_(std::make_shared<const Function>(std::move(function))) {}

    void operator()(A... args) const { (*target_)(std::forward<A>(args)...); }
    explicit operator bool() const { return target_ != nullptr; }
    friend bool operator==(const Callback& a, const Callback& b) { return a.target_ == b.target_; }

    // The type-erased target the bus stores (a const Function).
    std::shared_ptr<const void> Target() const { return target_; }

private:
    std::shared_ptr<const Function> target_;
};

}  // namespace thimbra
