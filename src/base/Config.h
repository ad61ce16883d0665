#pragma once

namespace thimbra {

// The global build flags, as the game is built for its Android release. Read through operations, so that a
// script's patch of a flag is what native code reads too.
class Config {
public:
    static bool Debug();
    static void SetDebug(bool debug) { debug_ = debug; }
    static bool IsAndroid();
    static void SetIsAndroid(bool isAndroid) { isAndroid_ = isAndroid; }
    static bool IOS();
    static void SetIOS(bool ios) { ios_ = ios; }

private:
    inline static bool debug_ = false;
    inline static bool isAndroid_ = true;
    inline static bool ios_ = false;
};

}  // namespace thimbra
