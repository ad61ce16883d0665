#pragma once

#include "engine/script/BindingRegistry.h"

namespace eng {

// The interface surface for scripts, under the engine's own names: `Rect`, `Screen` (size, safe area),
// `Camera` (projection and conversions; `Camera.main`), `RectTransform`, `Canvas`, `CanvasGroup`, `Graphic`,
// `Image`, `Text`, `MeshText`, `Button`, `Slider`, `Scrollbar`, `ScrollRect`, `LayoutElement`, `Layout`
// (sizes and the immediate rebuild), `UiSpace` (world, screen and rectangle conversions) and `UiTweens`
// (fills, anchored positions, fades, counters). The camera is bound here because the interface is what
// scripts convert through it.
void BindUi(bind::BindingRegistry& registry);
// Registers the interface components for templates and adds BindUi to every Lua environment made from now on.
void AddUiScriptBindings();

}  // namespace eng
