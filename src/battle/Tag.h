#pragma once

namespace thimbra {

// Tags under which the battle scene's cameras are found.
struct Tag {
    static constexpr const char* GuiCamera = "GuiCamera";
    static constexpr const char* GameCameraRoot = "GameCameraRoot";
    static constexpr const char* MainCamera = "MainCamera";
};

}  // namespace thimbra
