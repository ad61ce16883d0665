#pragma once

#include <string>

namespace eng::bind {

// A failed script call: the error message (with chunk name and line where Lua knows them) and the stack
// trace at the point of failure.
struct ScriptError {
    std::string message;
    std::string stackTrace;
};

}  // namespace eng::bind
