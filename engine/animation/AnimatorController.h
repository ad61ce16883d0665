#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationEventReceivers.h"
#include "engine/animation/StateHook.h"

namespace eng {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

// If / IfNot test a bool or trigger parameter; Greater / Less a float or int against the threshold; Equals /
// NotEqual an int.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    int parameter = 0;  // index into Parameters()
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    int from = 0;  // a state index, or kAnyState
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    // Taken only once the state's cumulative normalized time has reached it.
    std::optional<float> exitTime;
};

struct AnimatorState {
    std::string name;
    float length = 1;  // seconds of one pass of the clip
    bool loop = true;
    float speed = 1;
    int speedParameter = -1;  // a float parameter that multiplies the speed, or -1
    std::vector<AnimationEvent> events;  // by time
    std::vector<StateHookFactory> hooks;
    // Moves transforms while the state plays (none: the state only keeps time).
    std::shared_ptr<const AnimationClip> clip;
};

// An animation state machine as data, shared by every animator that uses it: parameters, states with their
// clips' length, key-frame events and hooks, the default state and the transitions. Written in JSON:
//   {"parameters": [{"name": "Walk", "type": "bool"}, {"name": "Attack", "type": "trigger"},
//                   {"name": "AttackSpeed", "type": "float", "default": 1}],
//    "defaultState": "Idle",
//    "states": [{"name": "Idle", "length": 1.0, "loop": true, "hooks": ["PawnIdleStateScript"]},
//               {"name": "Attack", "length": 0.8, "loop": false, "speedParameter": "AttackSpeed",
//                "events": [{"time": 0.5, "function": "AnimHit", "string": "Muzzle"}]},
//               {"name": "Shake", "loop": false, "clip": {"curves": [...]}}],
//    "transitions": [{"from": "*", "to": "Attack", "conditions": [{"parameter": "Attack", "mode": "if"}]},
//                    {"from": "Attack", "to": "Idle", "exitTime": 1.0}]}
// "from": "*" is any state (checked before the current state's own transitions, never into the state the
// animator is in). Condition modes: "if", "ifNot", "greater", "less", "equals", "notEqual" (with "threshold").
// Without "defaultState" the first state is the default. A state's "clip" (see AnimationClip) moves
// transforms; without "length" such a state lasts as long as its clip.
class AnimatorController {
public:
    static constexpr int kAnyState = -1;

    // Everything is checked; the error names `source` and the place ("states[1].events[0]: ...").
    [[nodiscard]] static std::optional<AnimatorController> Parse(std::string_view text, std::string_view source,
                                                                 std::string& error);
    // The same from JSON already parsed (a controller written inside a template).
    [[nodiscard]] static std::optional<AnimatorController> Read(const nlohmann::json& json, std::string_view source,
                                                                std::string& error);

    const std::vector<AnimatorParameter>& Parameters() const { return parameters_; }
    const std::vector<AnimatorState>& States() const { return states_; }
    const std::vector<AnimatorTransition>& Transitions() const { return transitions_; }
    int DefaultState() const { return defaultState_; }
    // -1 when there is no such state / parameter.
    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;

    // Attaches a hook made in code to a state, after the hooks it has; false for an unknown state.
    bool AddHook(std::string_view stateName, StateHookFactory factory);

private:
    friend class AnimatorControllerParser;

    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> transitions_;
    int defaultState_ = 0;
};

// Template fields: a controller written in place.
[[nodiscard]] bool FromJson(const nlohmann::json& value, AnimatorController& out, std::string& error);

}  // namespace eng
