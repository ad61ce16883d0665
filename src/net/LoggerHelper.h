#pragma once

#include <cstddef>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace thimbra {

// The logger's component: ticks the error report once a second, captures the engine's own error messages
// into the logger's error list, and carries log lines from other threads over to the main thread.
// One instance, below the persistent "Boot" object. Main thread only, except LogToMainThread.
class LoggerHelper : public eng::Component {
public:
    enum class LOG_TYPE { LOG = 0, LOG_ERR = 1 };
    struct log_info {
        LOG_TYPE type = LOG_TYPE::LOG;
        std::string msg;
    };

    static constexpr std::size_t kListCapacity = 100;
    static constexpr float kReportIntervalSeconds = 1.0f;

    // The registered instance; the first use creates it on an object "LoggerHelper" below "Boot".
    static LoggerHelper& Instance();
    // Forces the instance to exist.
    static void Startup();

    // Hands an entry over to the main thread; it is taken in the next per-frame step. Callable from any thread.
    static void LogToMainThread(LOG_TYPE type, std::string msg);
    static void CheckReport();

    // Drops the entries not yet handed over.
    void Dispose();
    // Whether the engine-message capture and the report tick were attached at start (only with a
    // report address).
    bool IsReporting() const { return reporting_; }

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    void AttachEngineCapture();
    void TickReport();
    void HandOverEntries();

    std::vector<log_info> frontList;
    bool reporting_ = false;
    float nextReportTime_ = 0;
    eng::Log::SinkId captureSink_ = 0;
};

}  // namespace thimbra
