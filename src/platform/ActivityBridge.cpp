/*
 * Forwards calls to static methods of one Java class, with CallBridge as the shared path.
 * BridgeClass finds the class when it is first needed and caches it under a mutex until Reset.
 * Vibrate and SentDataRangersEvent prepare their arguments first, and InitRangersSDK is the one
 * that reads the Java result.
 */
#include "src/platform/ActivityBridge.h"

#include <mutex>
#include <optional>

#include "engine/java/JavaBridge.h"
#include "src/base/Logger.h"
#include "src/platform/ThreadUtil.h"
#include "src/platform/java_contract/JavaContract.h"

namespace thimbra {

namespace {

std::mutex bridgeMutex;
std::optional<eng::JavaClass> _javaBridge;

// The cached class reference; nothing when there is no Java side or the class is missing.
std::optional<eng::JavaClass> BridgeClass() {
    std::lock_guard lock(bridgeMutex);
    // Returned by value, so the Java call runs without the lock and a Reset meanwhile leaves the
    // caller's copy in place.
    if (_javaBridge) return _javaBridge;
    eng::JavaBridge* bridge = eng::JavaBridge::Find();
    if (!bridge) return std::nullopt;
    eng::JavaClassResult found = bridge->FindClass(java_contract::kBridgeClass);
    if (!found.Ok()) {
        // bridgeMutex is still held here, so nothing the logger runs on this thread may come back
        // to BridgeClass.
        if (ThreadUtil::IsCurrentMainThread()) {
            Logger::LogError("ActivityBridge: {0}", found.error);
        } else {
            Logger::LogErrorToMainThread("ActivityBridge: {0}", found.error);
        }
        return std::nullopt;
    }
    _javaBridge = found.javaClass;
    return _javaBridge;
}

}  // namespace

eng::JavaResult ActivityBridge::CallBridge(const char* method, const eng::JavaArgs& args) {
    std::optional<eng::JavaClass> bridgeClass = BridgeClass();
    if (!bridgeClass) return eng::JavaResult::Fail("no Java bridge class");
    return bridgeClass->CallStatic(method, args);
}

void ActivityBridge::Vibrate(int type) {
    auto found = AndroidVibrateTimes.find(type);
    if (found == AndroidVibrateTimes.end()) found = AndroidVibrateTimes.find(kDefaultVibrateType);
    // The table can be changed, so the default entry may be missing too. With the initial values,
    // type 7 has no entry and gets 50 ms.
    if (found == AndroidVibrateTimes.end()) return;
    CallBridge(java_contract::kVibrator, {static_cast<std::int32_t>(found->second)});
}

std::optional<std::string> ActivityBridge::InitRangersSDK() {
    const eng::JavaResult result = CallBridge(java_contract::kInitRangersSdk);
    // Null is sorted out first so that it stays distinct from "", which stands for a failed call
    // or a result that is not a string.
    if (result.Ok() && result.value.IsNull()) return std::nullopt;
    return result.Get<std::string>().value_or("");
}

void ActivityBridge::SentDataRangersEvent(const std::string& name, const StringTable& eventValues) {
    eng::JavaObjectResult values = AndroidTool::CreateJavaHashMap(&eventValues);
    if (!values.Ok()) return;
    CallBridge(java_contract::kSentDataRangersEvent, {name, values.object});
    // The map was made for this one call, so it is released whether or not the Java call
    // succeeded.
    values.object->Release();
}

void ActivityBridge::UserAgreed() { CallBridge(java_contract::kUserAgreed); }

void ActivityBridge::InitRewardVideoAd(const std::string& posId, eng::JavaProxyPtr loadListener,
                                       eng::JavaProxyPtr interactionListener) {
    CallBridge(java_contract::kInitRewardVideoAd, {posId, std::move(loadListener), std::move(interactionListener)});
}

void ActivityBridge::LoadRewardVideoAd() { CallBridge(java_contract::kLoadRewardVideoAd); }

void ActivityBridge::ShowRewardVideoAd() { CallBridge(java_contract::kShowRewardVideoAd); }

void ActivityBridge::Reset() {
    std::lock_guard lock(bridgeMutex);
    _javaBridge.reset();
}

}  // namespace thimbra
