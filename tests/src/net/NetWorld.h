#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "engine/crash/CrashAgent.h"
#include "src/base/Logger.h"
#include "src/base/URLSetting.h"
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
};

}  // namespace thimbra::test
