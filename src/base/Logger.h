#pragma once

#include <concepts>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "src/base/TextFormat.h"

namespace thimbra {

// Where the logger's lines go beyond the engine log and the error list: the hand-over to the main thread and
// the periodic upload of the error list belong to the network layer, which installs itself as the sink
// (ErrorReport). Without a sink, hand-overs go straight to the engine log and no report is sent.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void HandOver(bool isError, std::string text) = 0;
    virtual void CheckReportError() = 0;
    virtual void SendToHttpSvr(const std::string& postData) = 0;
    virtual bool CanTakeError() const = 0;
    virtual int ReportCounter() const = 0;
    virtual void Reset() = 0;
};

// The game's single logging facility. Information lines go to the engine log with the local date and time.
// Errors are not printed: they are listed for the periodic error report (the sink's) and handed to the
// crash-report agent.
// Threads: Log and the *ToMainThread operations may be called from any thread; everything else (the error
// list, the report tick) belongs to the main thread, so other threads log errors with LogErrorToMainThread.
class Logger {
public:
    // While reports are off nothing empties the list, so it keeps only the most recent errors.
    static constexpr std::size_t kMaxListedErrors = 1000;
    // An upload that never answers must not stop the reports for good.
    static constexpr double kReportTimeoutSeconds = 30;

    // Context for the scripts to read and write; the report itself does not carry them.
    static inline std::string clientVersion;
    static inline std::string loginUid;
    static inline std::string localIP;
    static inline std::string platName;
    static inline std::string sceneName = "Launch";
    static inline std::string DEBUG_BUILD_VER = "MIRE_ALPHA_1";
    static inline std::string platChannel = "outnet";

    // "<local date and time> -- <formatted text>" at information level.
    template <class... Args>
    static void Log(std::string_view format, const Args&... args) {
        WriteInfo(FormatText(format, args...));
    }
    // A value's text at information level, without a time stamp.
    template <class T>
        requires(!std::convertible_to<const T&, std::string_view>)
    static void Log(const T& value) {
        WriteValue(ToText(value));
    }
    template <class... Args>
    static void LogError(std::string_view format, const Args&... args) {
        AddError(FormatText(format, args...));
    }
    template <class... Args>
    static void Assert(bool condition, std::string_view format, const Args&... args) {
        if (!condition) LogError("Assert failed! Message:\n" + std::string(format), args...);
    }
    template <class... Args>
    static void LogToMainThread(std::string_view format, const Args&... args) {
        HandOver(false, FormatText(format, args...));
    }
    template <class... Args>
    static void LogErrorToMainThread(std::string_view format, const Args&... args) {
        HandOver(true, FormatText(format, args...));
    }

    // Lists the error (unless empty) and, in every case, hands it to the crash-report agent as a handled
    // exception named "LogError" with the message "error" and the text as its stack.
    static void AddError(const std::string& errorText);
    // Called on the main thread with every error as it is listed (the host prints them as they happen);
    // null for none. Outlives ResetState.
    using ErrorListener = std::function<void(const std::string& errorText)>;
    static void SetErrorListener(ErrorListener listener);
    // "<local date and time> -- <text>" at information level.
    static void WriteInfo(const std::string& text);
    // Lists the text followed by the current call stack, one "<file> <function>\r\n" line per frame.
    static void LogStackTrace(const std::string& str);

    // One report tick (LoggerHelper calls it once a second): every fifth tick, unless an upload is still in
    // flight, the listed errors go out in one POST to URLSetting::REPORT_ERROR_URL (through the sink).
    static void CheckReportError();
    // Starts the upload of a report body (nothing for an empty one).
    static void SendToHttpSvr(const std::string& postData);

    static void Watch() {}
    static int useTime() { return 0; }
    // The heap in use, "<whole mebibytes> mb".
    static std::string useMemory();
    static std::string MemoryText(std::size_t usedBytes);

    // ----- state, for the host's diagnostics and tests (main thread) -----
    static const std::vector<std::string>& ErrorList();
    static int ReportCounter();
    // True while no report upload is in flight.
    static bool CanTakeError();
    // Forgets the listed errors, the tick count and the upload (a fresh world).
    static void ResetState();

    // The sink installed by the network layer (not owned; it lives for the process); nullptr removes it.
    static void SetSink(LogSink* sink);
    // Hands the listed errors to the report and empties the list (main thread).
    static std::vector<std::string> TakeErrors();

private:
    static void WriteValue(const std::string& text);
    static void HandOver(bool isError, std::string text);
};

}  // namespace thimbra
