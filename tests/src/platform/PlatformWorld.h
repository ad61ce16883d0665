#pragma once

#include <string>
#include <vector>

#include "engine/crash/CrashAgent.h"
#include "engine/java/JavaBridge.h"
#include "src/base/Logger.h"
#include "src/platform/ActivityBridge.h"
#include "src/platform/ChannelManager.h"
#include "src/platform/DataRangersSDK.h"
#include "src/platform/PushNotification.h"
#include "src/platform/RewardedVideo.h"
#include "src/platform/ThreadUtil.h"
#include "tests/support/World.h"

namespace thimbra::test {

// A world with a Java side that a test fills with fakes; the process-wide state of the platform layer
// (channel manager, cached class references, rewarded video, logger, crash agent) starts fresh. The state is
// reset again after the test's own members (a simulated device and its threads) are gone.
class PlatformWorld : public World {
protected:
    PlatformWorld() {
        ResetPlatform();
        Logger::ResetState();
        Logger::platChannel = "outnet";
        eng::CrashAgent::Instance().Reset();
        ThreadUtil::InitMainThread();
        bridge = &GetEngine().AddSystem<eng::JavaBridge>();
        bridge->Journal().SetRecording(true);
    }
    ~PlatformWorld() override { ResetPlatform(); }

    // The calls of one kind and member that reached the Java side, as their argument lists.
    std::vector<eng::JavaArgs> CallsOf(const std::string& member) const {
        std::vector<eng::JavaArgs> found;
        for (const eng::JavaCall& call : bridge->Journal().Calls()) {
            if (call.member == member) found.push_back(call.args);
        }
        return found;
    }

    eng::JavaBridge* bridge = nullptr;

private:
    static void ResetPlatform() {
        ChannelManager::Release();
        ActivityBridge::Reset();
        RewardedVideo::Reset();
        DataRangersSDK::Reset();
        PushNotification::Reset();
    }
};

}  // namespace thimbra::test
