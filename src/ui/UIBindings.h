#pragma once

#include "engine/script/BindingRegistry.h"

namespace thimbra {

// The HUD and menu surface for scripts: UITool (static), the overlays UIPawnScript, UINameplateScript,
// UIHintScript, UIOperationScript, UILocationScript, UIHitNumScript, UIFlyScript and UIPlotDialogScript, the
// menu components UILevelList, Pagination, LevelProgress, UIScreenClickScript, UIResultAnimEvent,
// UIFuncNodeScript, FrameSequenceAnim and UICompatibility.
void BindUiScripts(eng::bind::BindingRegistry& registry);
// Adds the engine's interface surface and BindUiScripts to every Lua environment made from now on, and
// registers the components for templates.
void AddUIScriptBindings();

}  // namespace thimbra
