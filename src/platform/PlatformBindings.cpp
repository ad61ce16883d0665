/*
 * Builds the script-facing side of the platform layer: five bind functions describe native classes
 * to a BindingRegistry, and AddPlatformScriptBindings groups them under the name "platform". Small
 * lambdas sit between script and native code where the two signatures differ, for example to
 * supply an argument that a script left out. String tables come in through the Convert
 * specialisation, which turns a Lua table into a sorted list of entries before a lambda passes
 * that list on. It must stay above the bind functions, because a template specialisation has to be
 * declared before the first use that would instantiate it.
 */
#include "src/platform/PlatformBindings.h"

#include <algorithm>
#include <optional>

#include "src/platform/ActivityBridge.h"
#include "src/platform/ChannelManager.h"
#include "src/platform/DataRangersSDK.h"
#include "src/platform/DeviceUtil.h"
#include "src/platform/PushNotification.h"
#include "src/platform/RewardedVideo.h"
#include "engine/script/ScriptBindings.h"
#include "src/base/BaseBindings.h"
#include "engine/script/ClassBuilder.h"

namespace thimbra {

namespace {

// A script's table of string keys to string values, for the Java hash maps. Entries whose value is not a
// string are left out of the map (they cross as none); the entries are taken in key order, since a table
// has no order of its own.
struct ScriptStringTable {
    // Key and optional value pairs. An empty optional marks a key whose script value was not a
    // string, so the key itself is still known here.
    StringTable entries;
};

}  // namespace
}  // namespace thimbra

namespace eng::bind {
using thimbra::ScriptStringTable;
// Teaches the binding layer to take a ScriptStringTable as a parameter. The traffic is one way:
// Get reads a table from the Lua stack, while Push refuses.
template <>
struct Convert<ScriptStringTable> {
    // Looks at the outer type only. A table such as {10, 20} passes here and is refused later by
    // Get, when it meets the first number key.
    static bool Is(lua_State* state, int index) { return lua_istable(state, index); }
    static ScriptStringTable Get(lua_State* state, int index) {
        if (!lua_istable(state, index)) RaiseWrongType(state, index, "table of strings");
        // The loop pushes a key and a value on the stack, so a relative index would drift. With
        // three elements on the stack, -1 becomes 3 and keeps naming the table; left as -1 it
        // would name the nil pushed next.
        index = lua_absindex(state, index);
        ScriptStringTable table;
        // lua_next takes the key from the top and pushes the next key with its value. Popping one
        // element per round removes the value and leaves the key for the following step; popping
        // both would break the traversal.
        for (lua_pushnil(state); lua_next(state, index); lua_pop(state, 1)) {
            // The type is tested before lua_tostring touches the key, because that function turns
            // a number into a string in place, and a changed key confuses lua_next.
            if (lua_type(state, -2) != LUA_TSTRING) {
                luaL_error(state, "a table of strings takes string keys, not %s", luaL_typename(state, -2));
            }
            std::optional<std::string> value;
            // lua_type tells a real string from a number, which lua_isstring would accept too. For
            // {a = "x", b = 5} the entry a holds "x" and b stays empty.
            if (lua_type(state, -1) == LUA_TSTRING) value = lua_tostring(state, -1);
            table.entries.emplace_back(lua_tostring(state, -2), std::move(value));
        }
        // Lua's traversal order is unspecified, so sorting gives the same list for the same
        // contents. {b = "2", a = "1"} comes out as a, then b.
        std::sort(table.entries.begin(), table.entries.end());
        return table;
    }
    // A native function that returned a ScriptStringTable to a script would end in this Lua error
    // when called.
    static void Push(lua_State* state, const ScriptStringTable&) {
        luaL_error(state, "tables of strings are only handed from scripts to the game");
    }
    static std::string Name(const BindingRegistry&) { return "table of strings"; }
};
}  // namespace eng::bind

namespace thimbra {
namespace {

using OptionalTable = std::optional<ScriptStringTable>;

// The pointer is borrowed from the argument and holds only as long as that argument lives, which
// covers the direct calls below. An absent table gives null, while an empty script table gives a
// pointer to an empty list.
const StringTable* EntriesOf(const OptionalTable& table) { return table ? &table->entries : nullptr; }

using Callback = std::function<void()>;

void BindChannelManager(eng::bind::BindingRegistry& registry) {
    // Scripts reach the manager through the static property instance, which hands out a reference
    // to the one object and not a copy. The property channelName has a getter and no setter.
    eng::bind::ClassBuilder<ChannelManager>(registry, "ChannelManager")
        .StaticProperty("instance", []() -> ChannelManager& { return ChannelManager::instance(); })
        .Method("Init", [](ChannelManager& manager, const std::string& name) { return manager.Init(name); })
        .Method("CreateChannel", [](ChannelManager& manager, const std::string& name) {
            // The script learns only whether a channel was made; the pointer itself stays on the
            // native side.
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
                    // The callbacks are moved because the lambda owns them and has no further use
                    // for them. Both have the same type, so swapping succeed and fail would still
                    // compile.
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
    // Vibration times are read and written here one entry at a time, by type. ActivityBridge has
    // both a getter and a setter, DeviceUtil a getter only.
    eng::bind::ClassBuilder<ActivityBridge>(registry, "ActivityBridge")
        .StaticFunction("Vibrate", &ActivityBridge::Vibrate)
        .StaticFunction("InitRangersSDK", &ActivityBridge::InitRangersSDK)
        .StaticFunction("SentDataRangersEvent",
                        [](const std::string& name, const ScriptStringTable& values) {
                            ActivityBridge::SentDataRangersEvent(name, values.entries);
                        })
        .StaticFunction("UserAgreed", &ActivityBridge::UserAgreed)
        .StaticFunction("LoadRewardVideoAd", &ActivityBridge::LoadRewardVideoAd)
        .StaticFunction("ShowRewardVideoAd", &ActivityBridge::ShowRewardVideoAd)
        .StaticFunction("GetVibrateTime", [](int type) {
            // Uses find because operator[] would insert a zero entry for an unknown type. Such a
            // type gives an empty optional, which a script can tell apart from a stored 0.
            const auto found = ActivityBridge::AndroidVibrateTimes.find(type);
            return found == ActivityBridge::AndroidVibrateTimes.end() ? std::optional<int>() : found->second;
        })
        .StaticFunction("SetVibrateTime", [](int type, int milliseconds) {
            // Adds the type when it is new and overwrites its time otherwise.
            ActivityBridge::AndroidVibrateTimes[type] = milliseconds;
        });
    eng::bind::ClassBuilder<DeviceUtil>(registry, "DeviceUtil")
        .StaticFunction("GetAndroidVersion", &DeviceUtil::GetAndroidVersion)
        .StaticFunction("GetVibrateTime", [](int type) {
            const auto found = DeviceUtil::AndroidVibrateTimes.find(type);
            return found == DeviceUtil::AndroidVibrateTimes.end() ? std::optional<int>() : found->second;
        });
}

// The scripts read the flags and may change the time-out; the events are static.
void BindRewardedVideo(eng::bind::BindingRegistry& registry) {
    // The state flags are atomics, so their getters load a plain bool for the script, and they
    // have no setter. A changed LoadingTimeOut counts from the next load, since loadVideo reads it
    // when it starts the timer. The argument a script gives to showVideo is dropped and an empty
    // string goes on in its place.
    eng::bind::ClassBuilder<RewardedVideo>(registry, "RewardedVideo")
        .StaticFunction("Init", &RewardedVideo::Init)
        .StaticFunction("loadVideo", &RewardedVideo::loadVideo)
        .StaticFunction("isReady", &RewardedVideo::isReady)
        .StaticFunction("showVideo", [](const eng::bind::ScriptRef&) { RewardedVideo::showVideo({}); })
        .StaticEvent("onRewardedVideoAdPlayClosed", RewardedVideo::onRewardedVideoAdPlayClosed)
        .StaticEvent("onRewardedVideoAdLoaded", RewardedVideo::onRewardedVideoAdLoaded)
        .StaticEvent("onRewardedVideoAdShow", RewardedVideo::onRewardedVideoAdShow)
        .StaticProperty(
            "LoadingTimeOut", [] { return RewardedVideo::LoadingTimeOut.load(); },
            [](int milliseconds) { RewardedVideo::LoadingTimeOut = milliseconds; })
        .StaticProperty("PosId", [] { return RewardedVideo::PosId; })
        .StaticProperty("_isLoading", [] { return RewardedVideo::_isLoading.load(); })
        .StaticProperty("_inited", [] { return RewardedVideo::_inited.load(); })
        .StaticProperty("_isPlaying", [] { return RewardedVideo::_isPlaying.load(); })
        .StaticProperty("_isReady", [] { return RewardedVideo::_isReady.load(); })
        .StaticProperty("_isReward", [] { return RewardedVideo::_isReward.load(); });
}

// The extra-parameter table may be left out or nil.
void BindDataRangersSdk(eng::bind::BindingRegistry& registry) {
    std::vector<std::string> playResults;
    // Keeps the names alone, in the container's own iteration order; the result keys they belong
    // to are not carried over.
    for (const auto& [result, name] : DataRangersSDK::PLAY_RESULTS) playResults.push_back(name);
    // Named, unlike the builders elsewhere, because the loop below adds further functions to the
    // same class.
    eng::bind::ClassBuilder<DataRangersSDK> sdk(registry, "DataRangersSDK");
    sdk.Constant("APP_LOG_CLASS", std::string(DataRangersSDK::APP_LOG_CLASS))
        .Constant("WHALER_GAME_HELPER_CLASS", std::string(DataRangersSDK::WHALER_GAME_HELPER_CLASS))
        .Constant("GAME_REPORT_HELPER", std::string(DataRangersSDK::GAME_REPORT_HELPER))
        .Constant("PLAY_RESULTS", playResults)
        .StaticFunction("GetDeviceId", &DataRangersSDK::GetDeviceId)
        .StaticFunction("SentEvent",
                        [](const std::string& name, const ScriptStringTable& values) {
                            DataRangersSDK::SentEvent(name, values.entries);
                        })
        .StaticFunction("OnEventPurchase", &DataRangersSDK::OnEventPurchase)
        .StaticFunction("StartPlay", [](const std::string& ectype) { DataRangersSDK::StartPlay(ectype, nullptr); })
        .StaticFunction("StartPlay", [](const std::string& ectype, const OptionalTable& params) {
            // Shares its name with the one-argument form above, so a script may write
            // StartPlay(ectype) or StartPlay(ectype, params). With nil for params both forms pass
            // null.
            DataRangersSDK::StartPlay(ectype, EntriesOf(params));
        })
        .StaticFunction("EndPlay", [](const std::string& ectype, int result, int duration) {
            DataRangersSDK::EndPlay(ectype, result, duration, nullptr);
        })
        .StaticFunction("EndPlay", [](const std::string& ectype, int result, int duration, const OptionalTable& params) {
            DataRangersSDK::EndPlay(ectype, result, duration, EntriesOf(params));
        });
    using AdEvent = void (*)(const std::string&, const std::string&, const std::string&, const StringTable*);
    // Both events have the AdEvent signature, so one loop body registers the short and the long
    // form for each. A further event fits here only if it takes the same three strings and a table
    // pointer.
    for (const auto& [name, event] : {std::pair<const char*, AdEvent>{"AdButtonClick", &DataRangersSDK::AdButtonClick},
                                      std::pair<const char*, AdEvent>{"AdShow", &DataRangersSDK::AdShow}}) {
        // Init-captures: clang 14 cannot capture a structured binding by name.
        sdk.StaticFunction(name, [event = event](const std::string& type, const std::string& positionType,
                                                 const std::string& position) {
               event(type, positionType, position, nullptr);
           })
            .StaticFunction(name, [event = event](const std::string& type, const std::string& positionType,
                                                  const std::string& position, const OptionalTable& params) {
                event(type, positionType, position, EntriesOf(params));
            });
    }
    // Kept out of the loop because its additional result string gives it a different signature
    // from AdEvent.
    sdk.StaticFunction("AdShowEnd",
                       [](const std::string& type, const std::string& positionType, const std::string& position,
                          const std::string& result) {
                           DataRangersSDK::AdShowEnd(type, positionType, position, result, nullptr);
                       })
        .StaticFunction("AdShowEnd", [](const std::string& type, const std::string& positionType,
                                        const std::string& position, const std::string& result,
                                        const OptionalTable& params) {
            DataRangersSDK::AdShowEnd(type, positionType, position, result, EntriesOf(params));
        });
}

// A nil name counts as empty; the title and body may be left out.
void BindPushNotification(eng::bind::BindingRegistry& registry) {
    using Text = std::optional<std::string>;
    // Name, title and body are optional strings, so an absent text stays distinct from an empty
    // one until a lambda decides what it means.
    eng::bind::ClassBuilder<PushNotification>(registry, "PushNotification")
        .StaticFunction("Init", &PushNotification::Init)
        .StaticFunction("AddPushNotification",
                        [](int id, const Text& name, int delay, bool repeat) {
                            // A nil name becomes "", which AddPushNotification logs and refuses,
                            // so nothing is scheduled. The two empty optionals stand for the
                            // absent title and body.
                            PushNotification::AddPushNotification(id, name.value_or(""), delay, repeat, {}, {});
                        })
        .StaticFunction("AddPushNotification",
                        [](int id, const Text& name, int delay, bool repeat, const Text& title, const Text& body) {
                            // Title and body go on unchanged: nil stays absent, while "" is sent
                            // as an empty text.
                            PushNotification::AddPushNotification(id, name.value_or(""), delay, repeat, title, body);
                        })
        .StaticFunction("RemovePushNotification",
                        [](const Text& name) { PushNotification::RemovePushNotification(name.value_or("")); })
        .StaticFunction("RemoveAllPushNotification", &PushNotification::RemoveAllPushNotification)
        .StaticFunction("ExitGame", &PushNotification::ExitGame);
}

}  // namespace

void AddPlatformScriptBindings() {
    AddBaseScriptBindings();
    // The lambda does the binding whenever it is given a registry, so it captures nothing and can
    // serve one environment after another.
    eng::bind::ScriptBindings::Add("platform", [](eng::bind::BindingRegistry& registry) {
        BindChannelManager(registry);
        BindJavaLayer(registry);
        BindRewardedVideo(registry);
        BindDataRangersSdk(registry);
        BindPushNotification(registry);
    });
}

}  // namespace thimbra
