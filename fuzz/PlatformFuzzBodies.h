#pragma once
// What the platform layer reads from outside: the channel name of the installed package, and the messages the
// phone's Java side sends back.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/java/JavaBridge.h"
#include "engine/java/JavaClassDefinition.h"
#include "fuzz/FuzzInput.h"
#include "src/base/InvariantInteger.h"
#include "src/base/Logger.h"
#include "src/platform/AndroidSDKListener.h"
#include "src/platform/ChannelManager.h"
#include "src/platform/ChannelType.h"
#include "src/platform/java_contract/JavaContract.h"

namespace thimbra::fuzz {

// A fresh engine with a Java side whose activity takes the channel's calls, and a fresh channel manager.
class PlatformFuzzWorld {
public:
    PlatformFuzzWorld() {
        Logger::ResetState();
        ChannelManager::Release();
        bridge_.SetMainThread();
        eng::JavaClassDefinition activity("FuzzActivity");
        for (const char* method : {java_contract::kTestChannelInit, java_contract::kDownloadGame,
                                   java_contract::kInstallApk}) {
            activity.AddMethod(method, [](eng::JavaObject&, const eng::JavaArgs&) { return eng::JavaResult(); });
        }
        bridge_.DefineClass(std::move(activity));
        bridge_.SetCurrentActivity(bridge_.NewObject("FuzzActivity").object);
    }
    ~PlatformFuzzWorld() { ChannelManager::Release(); }

    eng::Engine& GetEngine() { return engine_; }
    eng::JavaBridge& Bridge() { return bridge_; }

private:
    eng::Engine engine_;
    eng::JavaBridge& bridge_ = engine_.AddSystem<eng::JavaBridge>();
};

// The text as the installed "channel_name.bytes". True when it names a channel. Aborts (a finding) when the
// channel manager's answer disagrees with the rule: the exact member name, or a decimal integer that is the
// member's number.
inline bool RunChannelName(std::string_view text) {
    const std::string name(text);
    const bool named = name == "Test" || ParseInvariantInteger(name) == static_cast<int>(ChannelType::Test);
    eng::fuzz::Require(ParseChannelType(name).has_value() == named);
    PlatformFuzzWorld world;
    ChannelManager& manager = ChannelManager::instance();
    eng::fuzz::Require(manager.Init(name) == named);
    eng::fuzz::Require((manager.channel() != nullptr) == named && manager.channelName() == name);
    world.GetEngine().StepFrame(1.0f / 60.0f);
    return named;
}

// Lines "object<TAB>method<TAB>argument", each sent by the Java side, while the channel waits for its SDK and
// for a package download. The objects "Boot" (with the listener below it) and "Other" exist. True when every
// message reached a receiver. Aborts (a finding) when a message is still pending after the frame that
// delivers it.
inline bool RunJavaMessages(std::string_view input) {
    PlatformFuzzWorld world;
    ChannelManager& manager = ChannelManager::instance();
    eng::fuzz::Require(manager.Init("Test"));
    eng::SceneObject::Create("Other");
    int calls = 0;
    manager.InitSDK([&calls] { ++calls; });
    manager.StartDownloadGame("http://127.0.0.1:1/game.apk", [&calls] { ++calls; }, [&calls] { ++calls; },
                              [&calls](int) { ++calls; }, "game.apk");
    const std::uint64_t warningsBefore = eng::Log::Count(eng::LogLevel::Warning);
    while (!input.empty()) {
        const std::size_t end = std::min(input.find('\n'), input.size());
        const std::vector<std::string_view> fields = eng::fuzz::SplitParts(input.substr(0, end), 3, "\t");
        world.Bridge().SendMessage(std::string(fields[0]), std::string(fields[1]), std::string(fields[2]));
        input.remove_prefix(std::min(end + 1, input.size()));
    }
    world.GetEngine().StepFrame(1.0f / 60.0f);
    eng::fuzz::Require(world.Bridge().PendingMessageCount() == 0);
    world.GetEngine().StepFrame(1.0f / 60.0f);
    return eng::Log::Count(eng::LogLevel::Warning) == warningsBefore;
}

}  // namespace thimbra::fuzz
