#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace eng {

// One exception the game handled itself and reported (a logged error, for instance).
struct HandledException {
    std::string name;
    std::string message;
    std::string stackText;
};

// The client agent of the crash-reporting service. On a phone it uploads reports; here it keeps the handled
// exceptions it was given so that the host and tests can see what would have gone out. Reports made before
// Start are ignored, as the real agent ignores them before it is initialised.
// Thread-safe. It never writes to the engine log: the logger hands errors to it from inside a log sink.
class CrashAgent {
public:
    // The most recent reports are kept; older ones are only counted, so a long session cannot exhaust memory.
    static constexpr std::size_t kMaxKeptReports = 256;

    // The agent of this process.
    static CrashAgent& Instance();

    // Initialises the agent with the application's id at the crash service; reports are taken from now on.
    void Start(std::string appId);
    bool IsStarted() const;
    std::string AppId() const;

    void ReportException(std::string name, std::string message, std::string stackText);

    // The kept reports, oldest first.
    std::vector<HandledException> Reports() const;
    // Every report taken since start, kept or not.
    std::uint64_t ReportCount() const;

    // Back to the state before Start, with no reports (a fresh run of the host, or a test).
    void Reset();

private:
    mutable std::mutex mutex_;
    bool started_ = false;
    std::string appId_;
    std::vector<HandledException> reports_;
    std::uint64_t reportCount_ = 0;
};

}  // namespace eng
