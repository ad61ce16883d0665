#pragma once

#include <map>
#include <optional>
#include <string>

#include "src/platform/AndroidTool.h"

namespace thimbra {

// Play, purchase and advert events for the analytics SDK on the Java side, with the argument order and types
// of the SDK's game helpers, and custom events through the game's own bridge. Every extra-parameter table
// becomes a Java hash map ("yes"/"no" values as "true"/"false"). The SDK calls do not catch Java errors: a
// failing call throws std::runtime_error with the Java error's text, which reaches the calling script.
// Without a Java side at all the calls do nothing. Main thread only.
class DataRangersSDK {
public:
    static constexpr const char* APP_LOG_CLASS = "com.bytedance.applog.AppLog";
    static constexpr const char* WHALER_GAME_HELPER_CLASS = "com.bytedance.applog.game.WhalerGameHelper";
    static constexpr const char* GAME_REPORT_HELPER = "com.bytedance.applog.game.GameReportHelper";
    static constexpr int kResultUncompleted = 1;
    static constexpr int kResultSuccess = 2;
    static constexpr int kResultFail = 3;
    // Play result names, for the scripts.
    static inline const std::map<int, std::string> PLAY_RESULTS = {
        {kResultUncompleted, "uncompleted"}, {kResultSuccess, "success"}, {kResultFail, "fail"}};

    // The SDK's device id: asked for once, then the kept answer.
    static std::string GetDeviceId();
    // A custom event with any keys, through ActivityBridge (which swallows its errors).
    static void SentEvent(const std::string& name, const StringTable& eventValues);
    static void OnEventPurchase(const std::string& content_type, const std::string& content_name,
                                const std::string& content_id, int content_num, const std::string& payment_channel,
                                const std::string& currency, bool is_success, int currency_amount);
    static void StartPlay(const std::string& ectype_name, const StringTable* otherParams);
    // `result` 2 is success, 1 uncompleted, anything else fail.
    static void EndPlay(const std::string& ectype_name, int result, int duration, const StringTable* otherParams);
    static void AdButtonClick(const std::string& ad_type, const std::string& ad_position_type,
                              const std::string& ad_position, const StringTable* otherParams);
    static void AdShow(const std::string& ad_type, const std::string& ad_position_type, const std::string& ad_position,
                       const StringTable* otherParams);
    static void AdShowEnd(const std::string& ad_type, const std::string& ad_position_type,
                          const std::string& ad_position, const std::string& result, const StringTable* otherParams);

    // Forgets the class references and the device id (for a new Java side, as with a new engine).
    static void Reset();
};

}  // namespace thimbra
