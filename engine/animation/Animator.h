#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/core/Component.h"

namespace eng {

// Runs an animation state machine (an AnimatorController) for its object: parameter values, the current
// state and its normalized time, transitions, state hooks and key-frame events.
//
// The animation system steps every enabled animator on an active object once per frame, after the routines
// (so parameters set in frame steps and routines count the same frame). One step, with dt = frame time x
// Speed() x the state's speed:
//   1. on the first step the default state is entered (its enter hooks run);
//   2. the state's time advances; its update hooks run; key-frame events whose time was passed fire, once per
//      pass of a looping clip (also when one frame jumps over them), in time order;
//   3. at most one transition is taken: any-state transitions first, then the state's own, in listed order;
//      triggers it tested are consumed; the old state's exit hooks run, then the new one's enter hooks.
//   4. the state the animator is then in writes its clip (if it has one) at its time into the transforms the
//      clip names: a looping state repeats its clip, another holds the clip's last pose once its time is up.
// A disabled animator holds its pose: no time passes, no events fire, no clip is written. Key-frame events
// fire only while time runs forward.
class Animator : public Component {
public:
    // Replaces the controller: parameters go back to their defaults, the animator's hooks are made anew and
    // the default state is entered on the next step. Inside a hook or event receiver the change waits until
    // that call returns.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& Controller() const { return controller_; }

    // Setters answer false (and change nothing) for an unknown name or a parameter of another type; getters
    // give 0 / false then.
    bool HasParameter(std::string_view name) const;
    bool SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    bool SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    bool SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    // A trigger stays set until a transition that tests it is taken, or until reset.
    bool SetTrigger(std::string_view name);
    bool ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;

    float Speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }

    // "" before the first step and without a controller.
    const std::string& CurrentStateName() const;
    bool IsInState(std::string_view name) const { return current_ >= 0 && CurrentStateName() == name; }
    // Cumulative: 1.25 is a quarter into the second pass of a looping clip.
    float NormalizedTime() const { return time_; }

    // Switches to the state at once (exit hooks of the current state, enter hooks of the new one) and starts
    // it at `normalizedTime`; false for an unknown state or without a controller.
    bool Play(std::string_view stateName, float normalizedTime = 0);

    // One animation step of `deltaTime` seconds (before speeds); the animation system calls it.
    void Advance(float deltaTime);

    void OnCreate() override;

private:
    struct ParameterValue {
        float number = 0;
        int integer = 0;
        bool flag = false;  // bools and triggers
    };
    // Marks a call into hooks or receivers, during which a controller change must wait.
    class DispatchScope;

    const AnimatorParameter* Parameter(std::string_view name, AnimatorParameterType type, int* index) const;
    const AnimatorState& CurrentState() const { return controller_->States()[std::size_t(current_)]; }
    AnimatorStateInfo CurrentInfo() const;
    float StateRate() const;
    void EnterState(int state, float normalizedTime);
    void Step(float deltaTime);
    void BindClip();
    void SampleClip();
    void ExitState();
    void RunHooks(void (StateHook::*hook)(Animator&, const AnimatorStateInfo&));
    void FireEvents(float from, float to);
    void Deliver(const AnimationEvent& event);
    bool TakeTransition();
    bool ConditionsHold(const AnimatorTransition& transition) const;
    void ResetToController();

    std::shared_ptr<const AnimatorController> controller_;
    std::shared_ptr<const AnimatorController> pendingController_;
    bool controllerPending_ = false;
    int dispatchDepth_ = 0;
    std::vector<ParameterValue> values_;
    std::vector<std::vector<std::unique_ptr<StateHook>>> hooks_;  // by state
    int current_ = -1;
    float time_ = 0;
    bool atStateStart_ = false;      // events at the state's very start still fire on the next step
    std::uint64_t stateSerial_ = 0;  // changes whenever the state changes, so that loops can notice
    float speed_ = 1;
    std::vector<std::string> missingReceivers_;  // warned about once each
    std::vector<Ref<Transform>> clipTargets_;      // the current state's clip, bound when the state is entered
    std::vector<std::string> missingClipPaths_;    // warned about once each
};

}  // namespace eng
