/*
 * Moves an object through the states of a shared AnimatorController while keeping parameter
 * values, hooks and clip targets per animator. Advance first runs Step, which moves time, runs
 * update hooks, fires events and may take a transition, and then SampleClip poses the transforms.
 * Hooks and receivers may call Play or SetController in the middle of this, which is why
 * stateSerial_ and controllerPending_ are checked after such calls. values_ is indexed like the
 * controller's parameters and hooks_ like its states, so both are rebuilt when the controller
 * changes.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/AnimationEventReceivers.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {
namespace {

// Bounds the events one step can fire when a tiny clip meets a long frame (a 0.01 s clip over a 1/3 s frame
// is 33 passes); passes beyond it are skipped.
constexpr int kMaxPassesPerStep = 64;
// Passes are counted up to here, well inside an int's range.
constexpr float kLastCountedPass = 1 << 30;

// CurrentStateName returns a reference, so the empty name needs storage that outlives the call.
const std::string& NoStateName() {
    static const std::string none;
    return none;
}

}  // namespace

class Animator::DispatchScope {
public:
    explicit DispatchScope(Animator& animator) : animator_(animator) { ++animator_.dispatchDepth_; }
    ~DispatchScope() {
        // Scopes nest when a hook calls Play, and the outer calls are then still iterating over
        // hooks_, which a reset clears. Only the outermost scope therefore applies the waiting
        // controller; the depth is already 0 here, so SetController does not defer it again.
        if (--animator_.dispatchDepth_ == 0 && animator_.controllerPending_) {
            animator_.controllerPending_ = false;
            animator_.SetController(std::move(animator_.pendingController_));
        }
    }
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;

private:
    Animator& animator_;
};

// There is no matching removal: the system holds a Ref and drops the entry once the animator is
// gone.
void Animator::OnCreate() { AnimationSystem::Of(Engine::Get()).Add(*this); }

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    if (dispatchDepth_ > 0) {
        pendingController_ = std::move(controller);
        // The flag is needed beside the pointer because null is a valid request, namely to drop
        // the controller. A second request during the same dispatch replaces the first.
        controllerPending_ = true;
        return;
    }
    controller_ = std::move(controller);
    ResetToController();
}

void Animator::ResetToController() {
    values_.clear();
    hooks_.clear();
    clipTargets_.clear();
    current_ = -1;
    time_ = 0;
    // No state is entered here, yet the serial moves, so that a caller waiting on a hook notices
    // that its state index belongs to the previous controller.
    ++stateSerial_;
    if (!controller_) return;
    for (const AnimatorParameter& parameter : controller_->Parameters()) {
        values_.push_back({parameter.defaultFloat, parameter.defaultInt, parameter.defaultBool});
    }
    for (const AnimatorState& state : controller_->States()) {
        // A state without hooks still gets an empty list, since RunHooks indexes by state.
        auto& hooks = hooks_.emplace_back();
        for (const StateHookFactory& factory : state.hooks) hooks.push_back(factory());
    }
}

// ----- parameters -----

const AnimatorParameter* Animator::Parameter(std::string_view name, AnimatorParameterType type, int* index) const {
    if (!controller_) return nullptr;
    const int found = controller_->FindParameter(name);
    if (found < 0) return nullptr;
    const AnimatorParameter& parameter = controller_->Parameters()[std::size_t(found)];
    // Bools and triggers share the flag field, but the strict type match keeps SetBool from
    // setting a trigger and SetTrigger from setting a bool. `index` is written only on success.
    if (parameter.type != type) return nullptr;
    *index = found;
    return &parameter;
}

bool Animator::HasParameter(std::string_view name) const { return controller_ && controller_->FindParameter(name) >= 0; }

bool Animator::SetFloat(std::string_view name, float value) {
    int index = 0;
    if (!Parameter(name, AnimatorParameterType::Float, &index)) return false;
    values_[std::size_t(index)].number = value;
    return true;
}

float Animator::GetFloat(std::string_view name) const {
    int index = 0;
    return Parameter(name, AnimatorParameterType::Float, &index) ? values_[std::size_t(index)].number : 0.0f;
}

bool Animator::SetInteger(std::string_view name, int value) {
    int index = 0;
    if (!Parameter(name, AnimatorParameterType::Int, &index)) return false;
    values_[std::size_t(index)].integer = value;
    return true;
}

int Animator::GetInteger(std::string_view name) const {
    int index = 0;
    return Parameter(name, AnimatorParameterType::Int, &index) ? values_[std::size_t(index)].integer : 0;
}

bool Animator::SetBool(std::string_view name, bool value) {
    int index = 0;
    if (!Parameter(name, AnimatorParameterType::Bool, &index)) return false;
    values_[std::size_t(index)].flag = value;
    return true;
}

bool Animator::GetBool(std::string_view name) const {
    int index = 0;
    return Parameter(name, AnimatorParameterType::Bool, &index) && values_[std::size_t(index)].flag;
}

bool Animator::SetTrigger(std::string_view name) {
    int index = 0;
    if (!Parameter(name, AnimatorParameterType::Trigger, &index)) return false;
    values_[std::size_t(index)].flag = true;
    return true;
}

bool Animator::ResetTrigger(std::string_view name) {
    int index = 0;
    if (!Parameter(name, AnimatorParameterType::Trigger, &index)) return false;
    values_[std::size_t(index)].flag = false;
    return true;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    int index = 0;
    return Parameter(name, AnimatorParameterType::Trigger, &index) && values_[std::size_t(index)].flag;
}

// ----- states -----

const std::string& Animator::CurrentStateName() const { return current_ >= 0 ? CurrentState().name : NoStateName(); }

AnimatorStateInfo Animator::CurrentInfo() const {
    const AnimatorState& state = CurrentState();
    return {state.name, time_, state.length};
}

bool Animator::Play(std::string_view stateName, float normalizedTime) {
    if (!controller_) return false;
    const int state = controller_->FindState(stateName);
    if (state < 0) return false;
    const std::uint64_t serial = stateSerial_;
    ExitState();
    // If an exit hook has already switched the state, or its new controller has taken effect, that
    // change wins and nothing is entered here. The call still answers true because the name was
    // found.
    if (stateSerial_ == serial) EnterState(state, normalizedTime);
    return true;
}

void Animator::ExitState() {
    if (current_ >= 0) RunHooks(&StateHook::OnStateExit);
}

// All fields are set before the enter hooks run. A hook may call Play itself, and any assignment
// made after the hooks would overwrite the state it chose.
void Animator::EnterState(int state, float normalizedTime) {
    current_ = state;
    time_ = normalizedTime;
    atStateStart_ = true;
    ++stateSerial_;
    BindClip();
    RunHooks(&StateHook::OnStateEnter);
}

void Animator::BindClip() {
    clipTargets_.clear();
    const AnimationClip* clip = CurrentState().clip.get();
    if (!clip) return;
    clip->Bind(GetTransform(), clipTargets_);
    for (std::size_t i = 0; i < clipTargets_.size(); ++i) {
        const std::string& path = clip->Curves()[i].path;
        // Paths are remembered for the animator, not per state, so a second state with the same
        // missing path stays silent.
        if (clipTargets_[i] || std::find(missingClipPaths_.begin(), missingClipPaths_.end(), path) != missingClipPaths_.end()) {
            continue;
        }
        missingClipPaths_.push_back(path);
        Log::Warning("Animator on '" + Owner().Name() + "': state '" + CurrentState().name + "' animates '" + path +
                     "', which is not below the object");
    }
}

void Animator::SampleClip() {
    if (!controller_ || controllerPending_ || current_ < 0) return;
    const AnimatorState& state = CurrentState();
    if (!state.clip) return;
    // The pass is scaled by the state's length, not the clip's own. At time 2.25 with a length of
    // 2 s, a looping state samples at 0.5 s and any other at 2 s.
    const float pass = state.loop ? Repeat(time_, 1) : Clamp01(time_);
    state.clip->Sample(clipTargets_, pass * state.length);
}

// Stops early when a hook switched the state or the controller, so no hook hears about a state that is over.
void Animator::RunHooks(void (StateHook::*hook)(Animator&, const AnimatorStateInfo&)) {
    const std::uint64_t serial = stateSerial_;
    const AnimatorStateInfo info = CurrentInfo();
    // The scope outlives the loop, so a controller set by a hook cannot clear hooks_ while it is
    // being iterated.
    DispatchScope scope(*this);
    for (const auto& stateHook : hooks_[std::size_t(current_)]) {
        ((*stateHook).*hook)(*this, info);
        if (stateSerial_ != serial || controllerPending_) return;
    }
}

// The rate is in passes per second, since time_ is normalized. With both speeds at 1, no speed
// parameter and a length of 0.5 s, the rate is 2, and a 0.1 s frame adds 0.2.
float Animator::StateRate() const {
    const AnimatorState& state = CurrentState();
    const float parameter = state.speedParameter >= 0 ? values_[std::size_t(state.speedParameter)].number : 1.0f;
    return speed_ * state.speed * parameter / state.length;
}

void Animator::Advance(float deltaTime) {
    Step(deltaTime);
    // Sampling comes after the step so that a state entered by this step's transition already
    // shows its pose in the same frame.
    SampleClip();
}

void Animator::Step(float deltaTime) {
    if (!controller_ || controller_->States().empty()) return;
    if (current_ < 0) EnterState(controller_->DefaultState(), 0);
    if (current_ < 0) return;  // a hook dropped the controller

    const std::uint64_t serial = stateSerial_;
    const float before = time_;
    time_ += deltaTime * StateRate();
    RunHooks(&StateHook::OnStateUpdate);
    // After a switch, `before` belongs to the old state and time_ to the new one, so the range
    // between them means nothing and the rest of the step is dropped.
    if (stateSerial_ != serial || controllerPending_) return;
    if (time_ > before) FireEvents(before, time_);
    atStateStart_ = false;
    if (stateSerial_ != serial || controllerPending_) return;
    TakeTransition();
}

// Each event sits at pass + time for every pass of a looping clip (only pass 0 otherwise); those in (from, to]
// fire, and also one exactly at `from` when the state has just begun.
void Animator::FireEvents(float from, float to) {
    const AnimatorState& state = CurrentState();
    if (state.events.empty()) return;
    const std::uint64_t serial = stateSerial_;
    // Bounded while still floats: the time of a state whose rate passed float's range is infinite, and no int
    // holds that.
    const int firstPass = state.loop ? int(std::clamp(std::floor(from), 0.0f, kLastCountedPass)) : 0;
    // Going from 0.9 to 2.2 in a looping state covers passes 0 to 2. An event at 0.5 then sits at
    // 0.5, 1.5 and 2.5, and only 1.5 fires. Within a pass, events fire in the order the state
    // lists them.
    const int lastPass = state.loop ? int(std::min(std::floor(to), float(firstPass + kMaxPassesPerStep - 1))) : 0;
    for (int pass = firstPass; pass <= lastPass; ++pass) {
        for (const AnimationEvent& event : state.events) {
            const float at = float(pass) + event.time;
            // `from` is normally excluded because the previous step ended there and has already
            // fired an event at that time. The first step of a state has no such predecessor.
            const bool passed = at > from || (atStateStart_ && at == from);
            if (!passed || at > to) continue;
            Deliver(event);
            // The state and its events live in the controller, which may have been released once
            // the serial has moved, so the loop must not touch them again.
            if (stateSerial_ != serial || controllerPending_) return;
        }
    }
}

void Animator::Deliver(const AnimationEvent& event) {
    DispatchScope scope(*this);
    if (AnimationEventReceivers::Instance().Deliver(Owner(), event)) return;
    if (std::find(missingReceivers_.begin(), missingReceivers_.end(), event.function) != missingReceivers_.end()) return;
    missingReceivers_.push_back(event.function);
    Log::Warning("Animator on '" + Owner().Name() + "': no component receives the animation event '" + event.function +
                 "'");
}

// Every condition must hold, and a transition with neither conditions nor an exit time holds at
// once. The exit time is compared with cumulative time, so in a looping state 0.75 stays satisfied
// in later passes while time runs forward.
bool Animator::ConditionsHold(const AnimatorTransition& transition) const {
    if (transition.exitTime && time_ < *transition.exitTime) return false;
    for (const AnimatorCondition& condition : transition.conditions) {
        const ParameterValue& value = values_[std::size_t(condition.parameter)];
        const bool isFloat = controller_->Parameters()[std::size_t(condition.parameter)].type == AnimatorParameterType::Float;
        const float number = isFloat ? value.number : float(value.integer);
        bool holds = false;
        switch (condition.mode) {
            case AnimatorConditionMode::If: holds = value.flag; break;
            case AnimatorConditionMode::IfNot: holds = !value.flag; break;
            case AnimatorConditionMode::Greater: holds = number > condition.threshold; break;
            case AnimatorConditionMode::Less: holds = number < condition.threshold; break;
            // The threshold is stored as a float and truncated for integer comparison, so 2.7
            // tests for 2.
            case AnimatorConditionMode::Equals: holds = value.integer == int(condition.threshold); break;
            case AnimatorConditionMode::NotEqual: holds = value.integer != int(condition.threshold); break;
        }
        if (!holds) return false;
    }
    return true;
}

bool Animator::TakeTransition() {
    const AnimatorTransition* chosen = nullptr;
    for (int pass = 0; pass < 2 && !chosen; ++pass) {
        const int from = pass == 0 ? AnimatorController::kAnyState : current_;
        for (const AnimatorTransition& transition : controller_->Transitions()) {
            // An any-state transition into the current state is skipped; otherwise a bool that
            // stays true would restart that state on every step.
            if (transition.from != from || (from == AnimatorController::kAnyState && transition.to == current_)) continue;
            if (ConditionsHold(transition)) {
                chosen = &transition;
                break;
            }
        }
    }
    if (!chosen) return false;
    // The controller is shared and immutable, so the chosen transition stays valid through the hooks below.
    const std::shared_ptr<const AnimatorController> keep = controller_;
    // Triggers are cleared before the hooks run, so one that an exit or enter hook sets again
    // survives for the next step. Triggers of transitions that were not chosen stay set.
    for (const AnimatorCondition& condition : chosen->conditions) {
        if (keep->Parameters()[std::size_t(condition.parameter)].type == AnimatorParameterType::Trigger) {
            values_[std::size_t(condition.parameter)].flag = false;
        }
    }
    const std::uint64_t serial = stateSerial_;
    ExitState();
    // An exit hook that switched the state or asked for another controller takes precedence over
    // the chosen target.
    if (stateSerial_ == serial && !controllerPending_) EnterState(chosen->to, 0);
    return true;
}

}  // namespace eng
