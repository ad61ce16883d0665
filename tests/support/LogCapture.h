/*
 * Registers a sink with the engine log for the object's lifetime and stores a copy of each line it
 * receives, which tests then read whole or filtered down to errors.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace thimbra::test {

// Collects the engine log lines written while it exists (and keeps them off the console).
class LogCapture {
public:
    struct Line {
        eng::LogLevel level;
        std::string text;
    };

    LogCapture() {
        eng::Log::SetConsoleEnabled(false);
        // The sink holds this object's address, so the object can't be copied and must remove the
        // sink before it dies. The text arrives as a view and is copied to outlive the call.
        sink_ = eng::Log::AddSink([this](eng::LogLevel level, std::string_view text) {
            lines_.push_back({level, std::string(text)});
        });
    }
    ~LogCapture() {
        eng::Log::RemoveSink(sink_);
        eng::Log::SetConsoleEnabled(true);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return lines_; }
    std::vector<std::string> Errors() const {
        std::vector<std::string> errors;
        for (const Line& line : lines_) {
            if (line.level == eng::LogLevel::Error) errors.push_back(line.text);
        }
        return errors;
    }

private:
    eng::Log::SinkId sink_;
    std::vector<Line> lines_;
};

}  // namespace thimbra::test
