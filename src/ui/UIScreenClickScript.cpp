/*
 * Checks the first touch each frame: Began stores the time, and Ended raises onClick if less than
 * kTapSeconds have passed. Movement in between is not looked at, so a quick swipe counts too.
 */
#include "src/ui/UIScreenClickScript.h"

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"

namespace thimbra {

void UIScreenClickScript::OnFrame() {
    eng::Engine& engine = eng::Engine::Get();
    const auto touches = eng::InputSystem::Of(engine).Touches();
    if (touches.empty()) return;
    const eng::Touch& first = touches.front();
    const float now = engine.GetClock().Time();
    if (first.phase == eng::TouchPhase::Began) {
        _lastTouchTime = now;
    } else if (first.phase == eng::TouchPhase::Ended && now - _lastTouchTime < kTapSeconds) {
        onClick.Invoke();
    }
}

}  // namespace thimbra
