/*
 * Turns JSON into a checked AnimatorController, or into one error text with the source and place.
 * Parse makes text into JSON and hands it to Read, which runs a parser made for that one call;
 * FromJson goes through Read too. The parser reads parameters first, then states, the default
 * state and the transitions, because the later parts name earlier ones and those names are stored
 * as vector indices. The first failure ends the run, and the half-built controller is dropped with
 * the parser. Hook names are looked up in StateHookRegistry, so hooks must be registered before
 * the read.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>
#include <initializer_list>

#include "engine/core/JsonConvert.h"

namespace eng {
namespace {

using Json = nlohmann::json;

struct ParameterTypeName {
    const char* name;
    AnimatorParameterType type;
};
// Matched by exact spelling, so "Float" is rejected. ReadParameters spells these names out in its
// error text, which has to follow when a row is added.
constexpr ParameterTypeName kParameterTypes[] = {{"float", AnimatorParameterType::Float},
                                                 {"int", AnimatorParameterType::Int},
                                                 {"bool", AnimatorParameterType::Bool},
                                                 {"trigger", AnimatorParameterType::Trigger}};

struct ConditionModeName {
    const char* name;
    AnimatorConditionMode mode;
};
// ReadConditions looks modes up here. A new row also needs a case in ModeFits, or conditions using
// it end at the final false there and are refused.
constexpr ConditionModeName kConditionModes[] = {
    {"if", AnimatorConditionMode::If},           {"ifNot", AnimatorConditionMode::IfNot},
    {"greater", AnimatorConditionMode::Greater}, {"less", AnimatorConditionMode::Less},
    {"equals", AnimatorConditionMode::Equals},   {"notEqual", AnimatorConditionMode::NotEqual}};

// Decides whether a condition mode may test a parameter type. On a float, "greater" passes and
// "equals" is refused, so equality tests are left to int parameters.
bool ModeFits(AnimatorConditionMode mode, AnimatorParameterType type) {
    switch (mode) {
        case AnimatorConditionMode::If:
        case AnimatorConditionMode::IfNot:
            return type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
        case AnimatorConditionMode::Greater:
        case AnimatorConditionMode::Less:
            return type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
        case AnimatorConditionMode::Equals:
        case AnimatorConditionMode::NotEqual:
            return type == AnimatorParameterType::Int;
    }
    return false;
}

}  // namespace

// Reads the JSON form; each step fails with the place it was reading and what it expected.
class AnimatorControllerParser {
public:
    explicit AnimatorControllerParser(std::string_view source) : source_(source) {}

    // Good for one call per parser: success moves controller_ out, and after a failure the
    // leftover error_ would make an absent list look like a broken one.
    std::optional<AnimatorController> Run(const Json& json, std::string& error) {
        // The || chain stops at the first failing step, so error_ holds that step's message. The
        // order matters: states look up speed parameters, and the default state and transitions
        // look up states.
        if (!Object(json, "controller", {"parameters", "states", "defaultState", "transitions"}) ||
            !ReadParameters(json) || !ReadStates(json) || !ReadDefaultState(json) || !ReadTransitions(json)) {
            error = std::string(source_) + ": " + error_;
            return std::nullopt;
        }
        return std::move(controller_);
    }

private:
    bool Fail(const std::string& where, const std::string& what) {
        error_ = where + ": " + what;
        return false;
    }

    // Comes first in the chains that read an entry, so the member lookups after it work on a real
    // object. Refusing unknown keys turns a misspelling such as "lenght" into an error instead of
    // a silently kept default.
    bool Object(const Json& json, const std::string& where, std::initializer_list<const char*> keys) {
        if (!json.is_object()) return Fail(where, "expected an object");
        for (const auto& item : json.items()) {
            if (std::none_of(keys.begin(), keys.end(), [&](const char* key) { return item.key() == key; })) {
                return Fail(where, "unknown key \"" + item.key() + "\"");
            }
        }
        return true;
    }

    // Null when the member is absent.
    const Json* Member(const Json& json, const char* key) {
        auto found = json.find(key);
        return found == json.end() ? nullptr : &*found;
    }

    // An absent optional member leaves out as the caller set it. Required means present, not
    // filled: "" passes.
    bool Text(const Json& json, const char* key, const std::string& where, std::string& out, bool required) {
        const Json* value = Member(json, key);
        if (!value) return required ? Fail(where, std::string("missing \"") + key + "\"") : true;
        if (!value->is_string()) return Fail(where, std::string("\"") + key + "\" must be a string");
        out = value->get<std::string>();
        return true;
    }

    // An absent member succeeds and leaves out untouched, so the struct's initial value acts as
    // the default: a state without "speed" keeps 1. Integer and Boolean work the same way.
    bool Number(const Json& json, const char* key, const std::string& where, float& out) {
        const Json* value = Member(json, key);
        if (!value) return true;
        std::string problem;
        if (!FromJson(*value, out, problem)) return Fail(where, std::string("\"") + key + "\": " + problem);
        return true;
    }

    bool Integer(const Json& json, const char* key, const std::string& where, int& out) {
        const Json* value = Member(json, key);
        if (!value) return true;
        std::string problem;
        if (!FromJson(*value, out, problem)) return Fail(where, std::string("\"") + key + "\": " + problem);
        return true;
    }

    bool Boolean(const Json& json, const char* key, const std::string& where, bool& out) {
        const Json* value = Member(json, key);
        if (!value) return true;
        if (!value->is_boolean()) return Fail(where, std::string("\"") + key + "\" must be true or false");
        out = value->get<bool>();
        return true;
    }

    // Null means either absent or not an array; callers tell the two apart by error_, which is
    // still empty when the list is absent.
    const Json* List(const Json& json, const char* key) {
        const Json* value = Member(json, key);
        if (value && !value->is_array()) {
            Fail(key, "expected an array");
            return nullptr;
        }
        return value;
    }

    // Place("states", 1) gives "states[1]"; callers join nested levels with a dot, as in
    // "states[1].events[0]".
    static std::string Place(const char* list, std::size_t index) {
        return std::string(list) + "[" + std::to_string(index) + "]";
    }

    bool ReadParameters(const Json& json) {
        const Json* list = List(json, "parameters");
        if (!list) return error_.empty();
        for (std::size_t i = 0; i < list->size(); ++i) {
            const std::string where = Place("parameters", i);
            const Json& item = (*list)[i];
            AnimatorParameter parameter;
            std::string type;
            if (!Object(item, where, {"name", "type", "default"}) || !Text(item, "name", where, parameter.name, true) ||
                !Text(item, "type", where, type, true)) {
                return false;
            }
            // Only earlier entries are in controller_ yet, so the second of two equal names is the
            // one reported. Unique names keep FindParameter's first match unambiguous.
            if (controller_.FindParameter(parameter.name) >= 0) return Fail(where, "duplicate parameter \"" + parameter.name + "\"");
            auto known = std::find_if(std::begin(kParameterTypes), std::end(kParameterTypes),
                                      [&](const ParameterTypeName& t) { return type == t.name; });
            if (known == std::end(kParameterTypes)) return Fail(where, "type must be float, int, bool or trigger");
            parameter.type = known->type;
            if (!ReadDefault(item, where, parameter)) return false;
            controller_.parameters_.push_back(std::move(parameter));
        }
        return true;
    }

    bool ReadDefault(const Json& item, const std::string& where, AnimatorParameter& parameter) {
        switch (parameter.type) {
            case AnimatorParameterType::Float: return Number(item, "default", where, parameter.defaultFloat);
            case AnimatorParameterType::Int: return Integer(item, "default", where, parameter.defaultInt);
            case AnimatorParameterType::Bool: return Boolean(item, "default", where, parameter.defaultBool);
            case AnimatorParameterType::Trigger:
                // Tests presence alone, so even "default": null is refused for a trigger.
                return Member(item, "default") ? Fail(where, "a trigger has no default") : true;
        }
        return true;
    }

    bool ReadStates(const Json& json) {
        const Json* list = List(json, "states");
        // Unlike parameters and transitions, this list must exist. For a wrong type List has
        // already recorded the message, which is kept.
        if (!list) return error_.empty() ? Fail("states", "missing (a controller needs at least one state)") : false;
        if (list->empty()) return Fail("states", "a controller needs at least one state");
        for (std::size_t i = 0; i < list->size(); ++i) {
            if (!ReadState((*list)[i], Place("states", i))) return false;
        }
        return true;
    }

    bool ReadState(const Json& item, const std::string& where) {
        AnimatorState state;
        std::string speedParameter;
        if (!Object(item, where, {"name", "length", "loop", "speed", "speedParameter", "events", "hooks", "clip"}) ||
            !Text(item, "name", where, state.name, true) || !Number(item, "length", where, state.length) ||
            !Boolean(item, "loop", where, state.loop) || !Number(item, "speed", where, state.speed) ||
            !Text(item, "speedParameter", where, speedParameter, false)) {
            return false;
        }
        if (controller_.FindState(state.name) >= 0) return Fail(where, "duplicate state \"" + state.name + "\"");
        // Runs before the length check because the clip may supply the length.
        if (!ReadClip(item, where, state)) return false;
        // The negated comparison fails for NaN as well as for 0 and negative lengths.
        if (!(state.length > 0)) return Fail(where, "\"length\" must be above 0 seconds");
        if (!speedParameter.empty()) {
            // The name becomes an index into parameters_, which is complete by now because
            // ReadParameters runs before any state is read.
            state.speedParameter = controller_.FindParameter(speedParameter);
            // The -1 test must come first: the cast below would turn -1 into a huge index.
            if (state.speedParameter < 0 ||
                controller_.parameters_[std::size_t(state.speedParameter)].type != AnimatorParameterType::Float) {
                return Fail(where, "\"speedParameter\" must name a float parameter");
            }
        }
        if (!ReadEvents(item, where, state) || !ReadHooks(item, where, state)) return false;
        controller_.states_.push_back(std::move(state));
        return true;
    }

    bool ReadClip(const Json& item, const std::string& where, AnimatorState& state) {
        const Json* clip = Member(item, "clip");
        if (!clip) return true;
        std::string error;
        auto read = AnimationClip::Read(*clip, where + ".clip", error);
        if (!read) {
            // The clip reader was given the place, so its text is kept as it is; Run still puts
            // the source in front.
            error_ = error;
            return false;
        }
        // An explicit "length" wins. With a 1.2 second clip, leaving it out gives 1.2 and writing
        // 0.8 keeps 0.8; a clip of length 0 leaves the default of 1. This has to happen before the
        // clip is moved from below.
        if (!Member(item, "length") && read->Length() > 0) state.length = read->Length();
        state.clip = std::make_shared<const AnimationClip>(std::move(*read));
        return true;
    }

    bool ReadEvents(const Json& item, const std::string& stateWhere, AnimatorState& state) {
        const Json* list = Member(item, "events");
        if (!list) return true;
        if (!list->is_array()) return Fail(stateWhere, "\"events\" must be an array");
        for (std::size_t i = 0; i < list->size(); ++i) {
            const std::string where = stateWhere + "." + Place("events", i);
            const Json& entry = (*list)[i];
            AnimationEvent event;
            // Stays -1 when "time" is absent and then fails the range check below, which is what
            // makes the member required.
            event.time = -1;
            if (!Object(entry, where, {"time", "function", "string", "int", "float"}) ||
                !Number(entry, "time", where, event.time) || !Text(entry, "function", where, event.function, true) ||
                !Text(entry, "string", where, event.stringParameter, false) ||
                !Integer(entry, "int", where, event.intParameter) || !Number(entry, "float", where, event.floatParameter)) {
                return false;
            }
            if (!(event.time >= 0 && event.time <= 1)) return Fail(where, "\"time\" must be a normalized time 0..1");
            state.events.push_back(std::move(event));
        }
        // Puts the events in time order. The sort is stable, so equal times keep their JSON order:
        // A at 0.5, B at 0.2, C at 0.5 becomes B, A, C.
        std::stable_sort(state.events.begin(), state.events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
        return true;
    }

    bool ReadHooks(const Json& item, const std::string& where, AnimatorState& state) {
        const Json* list = Member(item, "hooks");
        if (!list) return true;
        if (!list->is_array()) return Fail(where, "\"hooks\" must be an array of hook names");
        for (const Json& name : *list) {
            if (!name.is_string()) return Fail(where, "\"hooks\" must be an array of hook names");
            const StateHookFactory* factory = StateHookRegistry::Instance().Find(name.get<std::string>());
            if (!factory) return Fail(where, "unknown state hook \"" + name.get<std::string>() + "\"");
            // Copies the factory, so registering the name again later does not change a controller
            // already read.
            state.hooks.push_back(*factory);
        }
        return true;
    }

    bool ReadDefaultState(const Json& json) {
        std::string name;
        if (!Text(json, "defaultState", "defaultState", name, false)) return false;
        // An empty name counts as absent and leaves index 0, the first state, which exists because
        // ReadStates refuses an empty list.
        if (name.empty()) return true;
        controller_.defaultState_ = controller_.FindState(name);
        return controller_.defaultState_ >= 0 ? true : Fail("defaultState", "no state \"" + name + "\"");
    }

    bool ReadTransitions(const Json& json) {
        const Json* list = List(json, "transitions");
        if (!list) return error_.empty();
        for (std::size_t i = 0; i < list->size(); ++i) {
            if (!ReadTransition((*list)[i], Place("transitions", i))) return false;
        }
        return true;
    }

    // On failure out is left at -1, the same value as kAnyState, so a caller must give up on false
    // rather than use it.
    bool StateIndex(const std::string& name, const std::string& where, int& out) {
        out = controller_.FindState(name);
        return out >= 0 ? true : Fail(where, "no state \"" + name + "\"");
    }

    bool ReadTransition(const Json& item, const std::string& where) {
        AnimatorTransition transition;
        std::string from, to;
        float exitTime = -1;
        if (!Object(item, where, {"from", "to", "conditions", "exitTime"}) || !Text(item, "from", where, from, true) ||
            !Text(item, "to", where, to, true) || !Number(item, "exitTime", where, exitTime) ||
            !StateIndex(to, where, transition.to)) {
            return false;
        }
        // Tested before any lookup, so as a source "*" means any state even if a state has that
        // name. As a target it is looked up like other names.
        if (from == "*") {
            transition.from = AnimatorController::kAnyState;
        } else if (!StateIndex(from, where, transition.from)) {
            return false;
        }
        // Looks for the member itself, since the initial -1 cannot be told from a written -1,
        // which has to be refused.
        if (Member(item, "exitTime")) {
            if (exitTime < 0) return Fail(where, "\"exitTime\" must not be negative");
            transition.exitTime = exitTime;
        }
        if (!ReadConditions(item, where, transition)) return false;
        // Without either the transition would be taken on every step.
        if (transition.conditions.empty() && !transition.exitTime) {
            return Fail(where, "a transition needs conditions or an exit time");
        }
        controller_.transitions_.push_back(std::move(transition));
        return true;
    }

    bool ReadConditions(const Json& item, const std::string& transitionWhere, AnimatorTransition& transition) {
        const Json* list = Member(item, "conditions");
        if (!list) return true;
        if (!list->is_array()) return Fail(transitionWhere, "\"conditions\" must be an array");
        for (std::size_t i = 0; i < list->size(); ++i) {
            const std::string where = transitionWhere + "." + Place("conditions", i);
            const Json& entry = (*list)[i];
            std::string parameter, mode;
            AnimatorCondition condition;
            if (!Object(entry, where, {"parameter", "mode", "threshold"}) ||
                !Text(entry, "parameter", where, parameter, true) || !Text(entry, "mode", where, mode, true) ||
                !Number(entry, "threshold", where, condition.threshold)) {
                return false;
            }
            condition.parameter = controller_.FindParameter(parameter);
            if (condition.parameter < 0) return Fail(where, "no parameter \"" + parameter + "\"");
            auto known = std::find_if(std::begin(kConditionModes), std::end(kConditionModes),
                                      [&](const ConditionModeName& m) { return mode == m.name; });
            if (known == std::end(kConditionModes)) return Fail(where, "unknown mode \"" + mode + "\"");
            condition.mode = known->mode;
            if (!ModeFits(condition.mode, controller_.parameters_[std::size_t(condition.parameter)].type)) {
                return Fail(where, "mode \"" + mode + "\" does not fit the type of \"" + parameter + "\"");
            }
            transition.conditions.push_back(condition);
        }
        return true;
    }

    // A view, not a copy: the text must outlive the parser, which holds in Read because the parser
    // is gone before that call returns.
    std::string_view source_;
    std::string error_;
    AnimatorController controller_;
};

std::optional<AnimatorController> AnimatorController::Read(const nlohmann::json& json, std::string_view source,
                                                           std::string& error) {
    return AnimatorControllerParser(source).Run(json, error);
}

std::optional<AnimatorController> AnimatorController::Parse(std::string_view text, std::string_view source,
                                                            std::string& error) {
    // The false turns exceptions off: bad text gives a discarded value, tested next, instead of a
    // throw.
    const Json parsed = Json::parse(text, nullptr, false);
    if (parsed.is_discarded()) {
        error = std::string(source) + ": not valid JSON";
        return std::nullopt;
    }
    return Read(parsed, source, error);
}

// Scans in order and returns the position, which is the index that transitions and DefaultState()
// use.
int AnimatorController::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == name) return int(i);
    }
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i) {
        if (parameters_[i].name == name) return int(i);
    }
    return -1;
}

// Does not check for repeats: adding the same factory twice leaves two entries.
bool AnimatorController::AddHook(std::string_view stateName, StateHookFactory factory) {
    const int state = FindState(stateName);
    if (state < 0) return false;
    states_[std::size_t(state)].hooks.push_back(std::move(factory));
    return true;
}

// Assigns out only on success, so a failed read leaves the old controller in place. The source is
// fixed to "controller", so a first state without a name gives: controller: states[0]: missing
// "name".
bool FromJson(const nlohmann::json& value, AnimatorController& out, std::string& error) {
    auto parsed = AnimatorController::Read(value, "controller", error);
    if (!parsed) return false;
    out = std::move(*parsed);
    return true;
}

}  // namespace eng
