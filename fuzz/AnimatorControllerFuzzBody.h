#pragma once
// Animator controllers in JSON, parsed and then played: the data decides rates, times and events.

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/StateHook.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "fuzz/FuzzInput.h"

namespace eng::fuzz {

// Parses the JSON as a controller and, when it parses, plays it on an object with a child "Body" for clips to
// move: every parameter set (triggers pulled, bools on, numbers raised), steps as long as a frame may be, then
// each state played from the middle. The hook "FuzzHook" is known and does nothing. True when it parsed.
// Aborts (a finding) when a refusal says nothing or the animator ends up in no state.
inline bool RunAnimatorController(std::string_view json) {
    [[maybe_unused]] static const bool registered = [] {
        StateHookRegistry::Instance().Register<StateHook>("FuzzHook");
        return true;
    }();
    std::string error;
    std::optional<AnimatorController> controller = AnimatorController::Parse(json, "fuzz.controller", error);
    if (!controller) {
        Require(!error.empty());
        return false;
    }
    const auto shared = std::make_shared<const AnimatorController>(std::move(*controller));
    Engine engine;
    SceneObject& object = SceneObject::Create("animated");
    SceneObject::Create("Body", &object.GetTransform());
    Animator& animator = object.AddComponent<Animator>();
    animator.SetController(shared);
    for (const AnimatorParameter& parameter : shared->Parameters()) {
        animator.SetTrigger(parameter.name);
        animator.SetBool(parameter.name, true);
        animator.SetInteger(parameter.name, 3);
        animator.SetFloat(parameter.name, 2.5f);
    }
    for (const float step : {0.0f, 1.0f / 60.0f, 1.0f / 3.0f, 1.0f / 3.0f}) animator.Advance(step);
    Require(std::any_of(shared->States().begin(), shared->States().end(),
                        [&](const AnimatorState& state) { return animator.IsInState(state.name); }));
    for (const AnimatorState& state : shared->States()) {
        Require(animator.Play(state.name, 0.5f));
        animator.Advance(1.0f / 3.0f);
    }
    return true;
}

}  // namespace eng::fuzz
