#include "src/platform/PlatformBindings.h"

#include "src/platform/ActivityBridge.h"
#include "src/platform/ChannelManager.h"
#include "src/platform/DeviceUtil.h"
#include "engine/script/ScriptBindings.h"
#include "src/base/BaseBindings.h"
#include "engine/script/ClassBuilder.h"

namespace thimbra {

namespace {

using Callback = std::function<void()>;

void BindChannelManager(eng::bind::BindingRegistry& registry) {
    eng::bind::ClassBuilder<ChannelManager>(registry, "ChannelManager")
        .StaticProperty("instance", []() -> ChannelManager& { return ChannelManager::instance(); })
        .Method("Init", [](ChannelManager& manager, const std::string& name) { return manager.Init(name); })
        .Method("CreateChannel", [](ChannelManager& manager, const std::string& name) {
            return manager.CreateChannel(name) != nullptr;
        })
        .Method("IsInternalVersion", &ChannelManager::IsInternalVersion)
        .Method("GetProductName", &ChannelManager::GetProductName)
        .Method("IsGooglePlay", &ChannelManager::IsGooglePlay)
        .Method("InitSDK", [](ChannelManager& manager, Callback callback) { manager.InitSDK(std::move(callback)); })
        .Method("OnInitSDKCompleted", &ChannelManager::OnInitSDKCompleted)
        .Method("StartDownloadGame",
                [](ChannelManager& manager, const std::string& url, Callback succeed, Callback fail,
                   std::function<void(int)> progress, const std::string& saveName) {
                    manager.StartDownloadGame(url, std::move(succeed), std::move(fail), std::move(progress), saveName);
                })
        .Method("OnDownloadGameProgressValueChange", &ChannelManager::OnDownloadGameProgressValueChange)
        .Method("OnDownloadGameFinished", &ChannelManager::OnDownloadGameFinished)
        .Method("InstallGame", [](ChannelManager& manager, Callback succeed,
                                  Callback fail) { manager.InstallGame(std::move(succeed), std::move(fail)); })
        .Method("OnInstallGameFinished", &ChannelManager::OnInstallGameFinished)
        .Method("OnLogin", &ChannelManager::OnLogin)
        .Method("OnLoginOut", &ChannelManager::OnLoginOut)
        .Method("OnSDKPay", &ChannelManager::OnSDKPay)
        .Method("Dispose", &ChannelManager::Dispose)
        .Property("channelName", [](const ChannelManager& manager) { return manager.channelName(); })
        .Field("noticeVersion", &ChannelManager::noticeVersion)
        .Field("resVersion", &ChannelManager::resVersion)
        .Field("appVersion", &ChannelManager::appVersion)
        .Field("svnVersion", &ChannelManager::svnVersion);
}

// The vibration tables cross as whole tables: read one, change it, assign it back.
void BindJavaLayer(eng::bind::BindingRegistry& registry) {
    eng::bind::ClassBuilder<ActivityBridge>(registry, "ActivityBridge")
        .StaticFunction("Vibrate", &ActivityBridge::Vibrate)
        .StaticFunction("InitRangersSDK", &ActivityBridge::InitRangersSDK)
        .StaticFunction("SentDataRangersEvent",
                        [](const std::string& name, const std::vector<std::vector<std::string>>& pairs) {
                            StringTable values;
                            for (const std::vector<std::string>& pair : pairs) {
                                if (pair.size() == 2) values.emplace_back(pair[0], pair[1]);
                            }
                            ActivityBridge::SentDataRangersEvent(name, values);
                        })
        .StaticFunction("UserAgreed", &ActivityBridge::UserAgreed)
        .StaticFunction("LoadRewardVideoAd", &ActivityBridge::LoadRewardVideoAd)
        .StaticFunction("ShowRewardVideoAd", &ActivityBridge::ShowRewardVideoAd)
        .StaticFunction("GetVibrateTime", [](int type) {
            const auto found = ActivityBridge::AndroidVibrateTimes.find(type);
            return found == ActivityBridge::AndroidVibrateTimes.end() ? std::optional<int>() : found->second;
        })
        .StaticFunction("SetVibrateTime", [](int type, int milliseconds) {
            ActivityBridge::AndroidVibrateTimes[type] = milliseconds;
        });
    eng::bind::ClassBuilder<DeviceUtil>(registry, "DeviceUtil")
        .StaticFunction("GetAndroidVersion", &DeviceUtil::GetAndroidVersion)
        .StaticFunction("GetVibrateTime", [](int type) {
            const auto found = DeviceUtil::AndroidVibrateTimes.find(type);
            return found == DeviceUtil::AndroidVibrateTimes.end() ? std::optional<int>() : found->second;
        });
}

}  // namespace

void AddPlatformScriptBindings() {
    AddBaseScriptBindings();
    eng::bind::ScriptBindings::Add("platform", [](eng::bind::BindingRegistry& registry) {
        BindChannelManager(registry);
        BindJavaLayer(registry);
    });
}

}  // namespace thimbra
