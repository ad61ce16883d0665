#pragma once

#include <string>

namespace thimbra::test {

// What a shell command printed on its standard output, and how it ended.
struct CommandRun {
    // -1 when the command could not be started or did not exit by itself (a signal).
    int exitCode = -1;
    std::string output;
};

// Runs `command` through the shell and waits for it to end.
CommandRun RunCommand(const std::string& command);

}  // namespace thimbra::test
