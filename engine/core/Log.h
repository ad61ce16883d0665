#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace eng {

enum class LogLevel { Debug, Info, Warning, Error };

const char* LogLevelName(LogLevel level);

// The engine log: every line goes to each sink at or above the minimum level. Thread-safe: other threads
// (network, timers) may log; sinks are called under the log's lock, so a sink must not log itself.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;
    using SinkId = std::uint64_t;

    static void Write(LogLevel level, std::string_view message);
    static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }

    static SinkId AddSink(Sink sink);
    static void RemoveSink(SinkId id);

    // The console sink (stdout for debug and info, stderr for warnings and errors) is on at start-up.
    static void SetConsoleEnabled(bool enabled);
    // Lines for which the filter answers false stay off the console (the file and the sinks still get them);
    // null lets every line through. Called under the log's lock, like a sink.
    using ConsoleFilter = std::function<bool(LogLevel, std::string_view)>;
    static void SetConsoleFilter(ConsoleFilter filter);
    // Appends every line, with a time stamp, to the file; an empty path closes it. False if it cannot be opened.
    static bool SetFile(const std::string& path);
    static void SetMinLevel(LogLevel level);

    // Lines written at each level since start-up or the last ResetCounts, sinks or not.
    static std::uint64_t Count(LogLevel level);
    static void ResetCounts();
};

}  // namespace eng
