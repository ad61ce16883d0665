#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace eng {

class Animator;

// What a state hook is told about the state it belongs to.
struct AnimatorStateInfo {
    std::string_view name;
    // Cumulative: 1.5 is half way through the second pass of a looping clip.
    float normalizedTime = 0;
    // Seconds of one pass of the state's clip.
    float length = 0;
};

// Behaviour attached to a state of an animator controller. Each animator has its own hook objects (made when
// it takes the controller), so a hook may keep state per animator. Called on the main thread, in the order
// the hooks are listed for the state: enter when the animator enters the state (after the previous state's
// exit), update on each animation step spent in it, exit when it leaves.
class StateHook {
public:
    virtual ~StateHook() = default;
    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
    virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
};

using StateHookFactory = std::function<std::unique_ptr<StateHook>()>;

// State hook types by name, so that controllers written in JSON can attach them ("hooks": ["PawnIdle..."]).
// The module that defines a hook registers it once at start-up; registering a name again replaces it.
class StateHookRegistry {
public:
    static StateHookRegistry& Instance();

    template <class T>
    void Register(std::string name) {
        Register(std::move(name), [] { return std::make_unique<T>(); });
    }
    void Register(std::string name, StateHookFactory factory);
    // Null for an unknown name.
    const StateHookFactory* Find(std::string_view name) const;

private:
    std::map<std::string, StateHookFactory, std::less<>> factories_;
};

}  // namespace eng
