/*
 * Runs a shell command through a pipe, reading all its output before collecting its exit status.
 */
#include "tests/support/CommandRun.h"

#include <cstdio>

#include <sys/wait.h>

namespace thimbra::test {

CommandRun RunCommand(const std::string& command) {
    CommandRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    std::size_t read;
    while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, read);
    // This is a wait status, not the exit code, so the macros below must unpack it.
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace thimbra::test
