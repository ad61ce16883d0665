/*
 * Keeps errors in a list for the periodic report and sends information lines straight to the
 * engine log. State lives behind accessor functions: the error list, the listener and an optional
 * sink. An error is listed, shown to the listener, then passed to the crash agent; the list is
 * emptied by TakeErrors or ResetState. Hand-overs, report ticks and uploads are forwarded to the
 * sink, with a plain fallback when none is installed.
 */
#include "src/base/Logger.h"

#include <cxxabi.h>
#include <execinfo.h>
#include <malloc.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <utility>

#include "engine/core/Log.h"
#include "engine/crash/CrashAgent.h"

namespace thimbra {

namespace {

struct LoggerState {
    std::vector<std::string> m_errorList;
};

// A function-local static is built on first use, so logging works even from another file's static
// initialiser.
LoggerState& State() {
    static LoggerState state;
    return state;
}

LogSink*& Sink() {
    static LogSink* sink = nullptr;
    return sink;
}

Logger::ErrorListener& Listener() {
    static Logger::ErrorListener listener;
    return listener;
}

std::string LocalDateTime() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    // localtime_r fills our own buffer, not a shared one, because Log may run on any thread.
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

// "binary(mangled+0x1f) [0x...]" -> the demangled function, or the whole line when it names none.
std::string FrameSignature(const char* symbolLine) {
    const std::string_view line = symbolLine;
    const std::size_t open = line.find('(');
    const std::size_t end = line.find_first_of("+)", open);
    if (open == std::string_view::npos || end == std::string_view::npos || end == open + 1) return std::string(line);
    const std::string mangled(line.substr(open + 1, end - open - 1));
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
    // Names that are not mangled, such as "main", fail to demangle and are returned as they stand.
    std::string signature = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    return signature;
}

}  // namespace

void Logger::WriteInfo(const std::string& text) { eng::Log::Info(LocalDateTime() + " -- " + text); }

void Logger::WriteValue(const std::string& text) { eng::Log::Info(text); }

void Logger::AddError(const std::string& errorText) {
    if (!errorText.empty()) {
        std::vector<std::string>& errors = State().m_errorList;
        // The oldest entry makes room, so the list stops growing at kMaxListedErrors.
        if (errors.size() == kMaxListedErrors) errors.erase(errors.begin());
        errors.push_back(errorText);
        if (Listener()) Listener()(errorText);
    }
    eng::CrashAgent::Instance().ReportException("LogError", "error", errorText);
}

void Logger::SetErrorListener(ErrorListener listener) { Listener() = std::move(listener); }

void Logger::LogStackTrace(const std::string& str) {
    constexpr int kMaxFrames = 64;
    void* frames[kMaxFrames];
    const int count = backtrace(frames, kMaxFrames);
    char** symbols = backtrace_symbols(frames, count);
    std::string text = str + "\r\n";
    // Native frames carry no source file name without debug information, so that column stays empty.
    for (int i = 0; symbols && i < count; ++i) text += FormatText("{0} {1}\r\n", "", FrameSignature(symbols[i]));
    // The strings share one malloc block with the array, so a single free releases them all.
    std::free(symbols);
    LogError(text);
}

// Without a sink an error goes to the engine log, not to the list, which belongs to the main
// thread while this may run on another.
void Logger::HandOver(bool isError, std::string text) {
    if (LogSink* sink = Sink()) {
        sink->HandOver(isError, std::move(text));
    } else if (isError) {
        eng::Log::Error(text);
    } else {
        eng::Log::Info(text);
    }
}

void Logger::CheckReportError() {
    if (LogSink* sink = Sink()) sink->CheckReportError();
}

void Logger::SendToHttpSvr(const std::string& postData) {
    if (LogSink* sink = Sink()) sink->SendToHttpSvr(postData);
}

// With no sink no upload can be in flight, hence true.
bool Logger::CanTakeError() {
    const LogSink* sink = Sink();
    return !sink || sink->CanTakeError();
}

int Logger::ReportCounter() {
    const LogSink* sink = Sink();
    return sink ? sink->ReportCounter() : 0;
}

void Logger::SetSink(LogSink* sink) { Sink() = sink; }

// Moves the list out and leaves an empty one, so no error is taken twice.
std::vector<std::string> Logger::TakeErrors() { return std::exchange(State().m_errorList, {}); }

std::string Logger::useMemory() { return MemoryText(mallinfo2().uordblks); }

// Integer division rounds down: 1572864 bytes give "1 mb".
std::string Logger::MemoryText(std::size_t usedBytes) { return ToText(usedBytes / 1048576) + " mb"; }

const std::vector<std::string>& Logger::ErrorList() { return State().m_errorList; }

// The sink and listener stay installed; the sink only resets its own state.
void Logger::ResetState() {
    State() = LoggerState{};
    if (LogSink* sink = Sink()) sink->Reset();
}

}  // namespace thimbra
