/*
 * Brings log entries to the main thread: LogToMainThread puts them in a mutex-guarded process-wide
 * list, and the frame step swaps that list out and passes each entry to Logger. OnCreate registers
 * the component; OnStart, given a report address, adds a sink for engine errors and starts the
 * report timer that OnFrame ticks; OnDestroy removes sink and registration. Methods with a patch
 * slot skip their native body when the slot's Run returns true.
 */
#include "src/net/LoggerHelper.h"

#include <mutex>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "src/base/Logger.h"
#include "src/net/ErrorReport.h"
#include "src/base/URLSetting.h"
#include "engine/script/PatchCall.h"

namespace thimbra {

namespace {

const eng::bind::PatchSlot kPatchStartup("LoggerHelper", "Startup");
const eng::bind::PatchSlot kPatchLogToMainThread("LoggerHelper", "LogToMainThread");
const eng::bind::PatchSlot kPatchCheckReport("LoggerHelper", "CheckReport");
const eng::bind::PatchSlot kPatchDispose("LoggerHelper", "Dispose");
const eng::bind::PatchSlot kPatchOnFrame("LoggerHelper", "OnFrame");

// The hand-over queue is process-wide rather than per instance, so that another thread never has to reach
// a component that the main thread may be creating or destroying.
struct HandOverQueue {
    std::mutex lock;
    std::vector<LoggerHelper::log_info> backList;

    HandOverQueue() { backList.reserve(LoggerHelper::kListCapacity); }
};

HandOverQueue& Queue() {
    static HandOverQueue queue;
    return queue;
}

eng::Ref<LoggerHelper>& Slot() {
    static eng::Ref<LoggerHelper> slot;
    return slot;
}

eng::SceneObject& PersistentRoot() {
    eng::Engine& engine = eng::Engine::Get();
    if (eng::SceneObject* boot = engine.FindObject("Boot")) return *boot;
    eng::SceneObject& boot = eng::SceneObject::Create("Boot");
    engine.SurviveSceneChanges(boot);
    return boot;
}

}  // namespace

LoggerHelper& LoggerHelper::Instance() {
    // Adopts a component that already exists in the scene before creating one, so an instance
    // placed there by other means is not doubled.
    if (!Slot()) Slot() = eng::Engine::Get().FindComponent<LoggerHelper>();
    if (!Slot()) {
        eng::SceneObject& object = eng::SceneObject::Create("LoggerHelper", &PersistentRoot().GetTransform());
        Slot() = &object.AddComponent<LoggerHelper>();
    }
    return *Slot();
}

void LoggerHelper::Startup() {
    if (kPatchStartup.Run()) return;
    Instance();
}

void LoggerHelper::LogToMainThread(LOG_TYPE type, std::string msg) {
    if (kPatchLogToMainThread.Run(type, msg)) return;
    HandOverQueue& queue = Queue();
    std::lock_guard guard(queue.lock);
    queue.backList.push_back({type, std::move(msg)});
}

void LoggerHelper::CheckReport() {
    if (kPatchCheckReport.Run()) return;
    Logger::CheckReportError();
}

void LoggerHelper::Dispose() {
    if (kPatchDispose.Run(this)) return;
    {
        // Only backList is shared between threads, so the lock covers just its clearing; frontList
        // belongs to the main thread and is cleared outside it.
        HandOverQueue& queue = Queue();
        std::lock_guard guard(queue.lock);
        queue.backList.clear();
    }
    frontList.clear();
}

void LoggerHelper::OnCreate() {
    // The first instance keeps the registration; a later one does not displace it, and OnDestroy
    // clears the slot only for the registered one.
    if (!Slot()) Slot() = this;
    ErrorReport::Install();
    eng::Engine::Get().SurviveSceneChanges(Owner());
    frontList.reserve(kListCapacity);
}

void LoggerHelper::OnStart() {
    // There is no editor here, so only a missing report address keeps the report off.
    if (URLSetting::REPORT_ERROR_URL.empty()) return;
    reporting_ = true;
    AttachEngineCapture();
    nextReportTime_ = eng::Engine::Get().GetClock().Time() + kReportIntervalSeconds;
}

void LoggerHelper::OnFrame() {
    if (kPatchOnFrame.Run(this)) return;
    // Entries go first, so that errors from other threads have reached Logger before this frame's
    // report check.
    HandOverEntries();
    TickReport();
}

void LoggerHelper::OnDestroy() {
    if (captureSink_ != 0) eng::Log::RemoveSink(captureSink_);
    captureSink_ = 0;
    if (Slot().Get() == this) Slot() = nullptr;
}

void LoggerHelper::AttachEngineCapture() {
    const std::thread::id mainThread = std::this_thread::get_id();
    // Sinks run under the engine log's lock, on whichever thread logged: the error list belongs to the main
    // thread, so a message from another thread goes through the hand-over.
    captureSink_ = eng::Log::AddSink([mainThread](eng::LogLevel level, std::string_view condition) {
        if (level != eng::LogLevel::Error) return;
        std::string text = std::string(condition) + " \n";
        if (std::this_thread::get_id() == mainThread) {
            Logger::LogError(text);
        } else {
            LogToMainThread(LOG_TYPE::LOG_ERR, std::move(text));
        }
    });
}

void LoggerHelper::TickReport() {
    if (!reporting_) return;
    const float now = eng::Engine::Get().GetClock().Time();
    if (now < nextReportTime_) return;
    // Advances from the planned time, not from now, which keeps the rhythm. After a stall, with
    // 5.0 planned and the clock at 8.2, reports run in four successive frames while the plan moves
    // through 6.0, 7.0 and 8.0 to 9.0.
    nextReportTime_ += kReportIntervalSeconds;
    CheckReport();
}

void LoggerHelper::HandOverEntries() {
    {
        HandOverQueue& queue = Queue();
        std::lock_guard guard(queue.lock);
        // Swapping keeps the lock short and lets the two lists trade their reserved storage.
        // Logger then runs unlocked, and an entry queued meanwhile waits for the next frame.
        if (!queue.backList.empty()) std::swap(queue.backList, frontList);
    }
    for (const log_info& entry : frontList) {
        if (entry.type == LOG_TYPE::LOG_ERR) {
            Logger::LogError(entry.msg);
        } else {
            Logger::WriteInfo(entry.msg);
        }
    }
    frontList.clear();
}

}  // namespace thimbra
