#pragma once

#include <string_view>

namespace thimbra {

// Refuses a Java reference off the main thread: builds the JavaThreadCheckException
// "<kind>(<class name>) can only be called from the main thread.", logs its text and throws it.
void RequireMainThreadFor(std::string_view kind, std::string_view className);

}  // namespace thimbra
