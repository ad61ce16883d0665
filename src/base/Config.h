#pragma once

namespace thimbra {

// The global build flags, as the game is built for its Android release.
struct Config {
    inline static bool Debug = false;
    inline static bool IsAndroid = true;
    inline static bool IOS = false;
};

}  // namespace thimbra
