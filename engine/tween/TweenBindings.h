#pragma once

#include "engine/script/BindingRegistry.h"

namespace eng {

// The tween surface for scripts: `Tweens` (Move, MoveY, LocalMove, Rotate, LookAt, Scale, ScaleX, Interval,
// MakeSequence, Kill, KillAll), the `Tween` and `Sequence` handles with their options, and the `Ease` names.
void BindTweens(bind::BindingRegistry& registry);
// Adds BindTweens to every Lua environment made from now on.
void AddTweenScriptBindings();

}  // namespace eng
