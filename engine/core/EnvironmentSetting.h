#pragma once

#include <cstdlib>
#include <string>
#include <string_view>

namespace eng {

// A setting the environment may override: the variable's value when it is set and not empty, else the fallback
// (the build's own value). Secrets come in this way too, so callers never log what it returns.
inline std::string EnvironmentSetting(const char* variable, std::string_view fallback = {}) {
    const char* value = std::getenv(variable);
    return value && *value ? std::string(value) : std::string(fallback);
}

}  // namespace eng
