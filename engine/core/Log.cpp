/*
 * Sends each log line to the console, an optional file and the registered sinks, in that order, on
 * the calling thread. One process-wide state holds the outputs and settings; its mutex is held for
 * the whole delivery, so lines from different threads do not mix and settings cannot change
 * halfway through a line. The per-level counters are atomics outside that lock.
 */
#include "engine/core/Log.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <utility>
#include <vector>

namespace eng {

namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::pair<Log::SinkId, Log::Sink>> sinks;
    Log::SinkId nextId = 1;
    bool console = true;
    Log::ConsoleFilter consoleFilter;
    std::FILE* file = nullptr;
    LogLevel minLevel = LogLevel::Info;
    // Indexed by the numeric value of LogLevel, so a new level needs a larger array.
    std::array<std::atomic<std::uint64_t>, 4> counts{};

    ~LogState() {
        if (file) std::fclose(file);
    }
};

// Built on first use, so logging from another file's static initialiser already finds a working
// state.
LogState& State() {
    static LogState state;
    return state;
}

std::string TimeStamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // The remainder keeps the part below a second: 1700000000123 ms gives 123. The format pads it
    // to three digits, so 7 ms prints as .007.
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(millis));
    return text;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view message) {
    LogState& state = State();
    // Counted before the level check, so lines below the minimum still show up in Count.
    state.counts[static_cast<int>(level)].fetch_add(1, std::memory_order_relaxed);
    std::lock_guard lock(state.mutex);
    if (level < state.minLevel) return;
    if (state.console && (!state.consoleFilter || state.consoleFilter(level, message))) {
        std::FILE* stream = level >= LogLevel::Warning ? stderr : stdout;
        // A string_view need not end in a null character, so the length is passed explicitly. The
        // flush hands the line to the system at once, so it is not lost in the buffer if the
        // process dies.
        std::fprintf(stream, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()), message.data());
        std::fflush(stream);
    }
    if (state.file) {
        std::fprintf(state.file, "%s [%s] %.*s\n", TimeStamp().c_str(), LogLevelName(level),
                     static_cast<int>(message.size()), message.data());
        std::fflush(state.file);
    }
    for (auto& [id, sink] : state.sinks) sink(level, message);
}

Log::SinkId Log::AddSink(Sink sink) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.sinks.emplace_back(state.nextId, std::move(sink));
    return state.nextId++;
}

// Waits for a delivery in progress, so the sink is no longer called once this returns. A sink must
// not call it on itself, as the mutex is already held then. Unknown ids do nothing.
void Log::RemoveSink(SinkId id) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    std::erase_if(state.sinks, [id](const auto& entry) { return entry.first == id; });
}

void Log::SetConsoleEnabled(bool enabled) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.console = enabled;
}

void Log::SetConsoleFilter(ConsoleFilter filter) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.consoleFilter = std::move(filter);
}

bool Log::SetFile(const std::string& path) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    // The old file is closed before the new one is opened, so a failed open leaves file logging
    // off.
    if (state.file) std::fclose(state.file);
    state.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
    return path.empty() || state.file != nullptr;
}

void Log::SetMinLevel(LogLevel level) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.minLevel = level;
}

std::uint64_t Log::Count(LogLevel level) { return State().counts[static_cast<int>(level)].load(); }

void Log::ResetCounts() {
    for (auto& count : State().counts) count.store(0);
}

}  // namespace eng
