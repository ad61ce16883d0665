#pragma once

#include "engine/script/BindingRegistry.h"

namespace thimbra {

// The rendering surface for scripts: the engine's render types the effects take (Shader, Material, Texture
// with the render-texture temporaries, Camera, Rect, AnimationCurve, Screen, AudioMixer) and the screen
// effects, automatic quality and screen adaptation of this folder.
void BindRenderScripts(eng::bind::BindingRegistry& registry);
// Registers the components (RegisterRenderEffects) and adds BindRenderScripts to every Lua environment made
// from now on.
void AddRenderScriptBindings();

}  // namespace thimbra
