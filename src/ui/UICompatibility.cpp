/*
 * Turns one touch setting on or off by copying the input system's settings, changing that flag and
 * writing the copy back.
 */
#include "src/ui/UICompatibility.h"

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"

namespace thimbra {

void UICompatibility::SetCompatibility(bool value) {
    eng::InputSystem& input = eng::InputSystem::Of(eng::Engine::Get());
    eng::TouchSettings settings = input.Settings();
    settings.uiCompatibility = value;
    input.SetSettings(settings);
}

}  // namespace thimbra
