#pragma once

#include <string>
#include <vector>

#include "engine/crash/CrashAgent.h"
#include "engine/java/JavaBridge.h"
#include "src/base/Logger.h"
#include "src/platform/ActivityBridge.h"
#include "src/platform/ChannelManager.h"
#include "src/platform/ThreadUtil.h"
#include "tests/support/World.h"

namespace thimbra::test {

// A world with a Java side that a test fills with fakes; the process-wide state of the platform layer
// (channel manager, cached bridge class, logger, crash agent) starts fresh.
class PlatformWorld : public World {
protected:
    PlatformWorld() {
        ChannelManager::Release();
        ActivityBridge::Reset();
        Logger::ResetState();
        Logger::platChannel = "outnet";
        eng::CrashAgent::Instance().Reset();
        ThreadUtil::InitMainThread();
        bridge = &GetEngine().AddSystem<eng::JavaBridge>();
        bridge->Journal().SetRecording(true);
    }
    ~PlatformWorld() override {
        ChannelManager::Release();
        ActivityBridge::Reset();
    }

    // The calls of one kind and member that reached the Java side, as their argument lists.
    std::vector<eng::JavaArgs> CallsOf(const std::string& member) const {
        std::vector<eng::JavaArgs> found;
        for (const eng::JavaCall& call : bridge->Journal().Calls()) {
            if (call.member == member) found.push_back(call.args);
        }
        return found;
    }

    eng::JavaBridge* bridge = nullptr;
};

}  // namespace thimbra::test
