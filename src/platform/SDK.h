#pragma once

namespace thimbra {

// The platform layer's start-up entry and the way out.
class SDK {
public:
    // Records the main thread and starts local notifications; the launch calls it first of all.
    static void Init();
    // Ends the application.
    static void QuitGame();
};

}  // namespace thimbra
