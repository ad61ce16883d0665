#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "engine/crash/CrashAgent.h"
#include "src/net/Logger.h"
#include "src/update/URLSetting.h"
#include "tests/support/World.h"

namespace thimbra::test {

// A world for the network tests: the logger's and the crash agent's process-wide state start fresh.
class NetWorld : public World {
protected:
    NetWorld() {
        Logger::ResetState();
        eng::CrashAgent::Instance().Reset();
        URLSetting::REPORT_ERROR_URL.clear();
    }

    // Steps frames until the condition holds. The guard only keeps a broken build from hanging the suite;
    // no test depends on how fast anything happens.
    bool StepUntil(const std::function<bool()>& condition, float dt = 1.0f / 60.0f) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            GetEngine().StepFrame(dt);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
};

}  // namespace thimbra::test
