#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/java/JavaValue.h"
#include "src/platform/AndroidTool.h"

namespace thimbra {

// The game's own Java entry points (the static methods of the bridge class of the Java contract). Every
// call first makes sure the class reference exists, then calls one static Java method; an error the Java
// call raises is dropped, so the game keeps running without the service. Without a Java side at all the
// calls do nothing; a bridge class that cannot be found is logged (and looked up again on the next call).
// Callable from any thread (the advert module loads adverts from Java threads).
class ActivityBridge {
public:
    // Vibration length in milliseconds by vibration type; the scripts may change it. Main thread only.
    static inline std::map<int, int> AndroidVibrateTimes = {{1, 50}, {2, 100}, {3, 100}};
    static constexpr int kDefaultVibrateType = 1;

    // Vibrates for the length of `type`, or of type 1 when `type` has none.
    static void Vibrate(int type);
    // The Java result (null when Java answers null); "" on any error. The launch calls it once and ignores the
    // result.
    static std::optional<std::string> InitRangersSDK();
    // Sends an analytics event with its values as a Java hash map (main thread: the map is made under
    // the main-thread rule).
    static void SentDataRangersEvent(const std::string& name, const StringTable& eventValues);
    // Tells the Java side that the player accepted the user agreement.
    static void UserAgreed();
    static void InitRewardVideoAd(const std::string& posId, eng::JavaProxyPtr loadListener,
                                  eng::JavaProxyPtr interactionListener);
    static void LoadRewardVideoAd();
    static void ShowRewardVideoAd();

    // Forgets the cached class reference (when the Java side is replaced, as with a new engine).
    static void Reset();

private:
    static eng::JavaResult CallBridge(const char* method, const eng::JavaArgs& args = {});
};

}  // namespace thimbra
