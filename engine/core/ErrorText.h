#pragma once
// Helpers for error texts: the optional out-parameter and safe quoting of outside text (names, paths).

#include <string>
#include <string_view>

namespace eng {

// Stores `message` when the caller asked for error texts (`error` may be null).
void SetError(std::string* error, std::string message);

// `text` in single quotes, fit for a log line: control bytes (and, if the text is not UTF-8, every byte
// above 0x7F) are written as \xNN, and a very long text is cut short with "...".
std::string Quoted(std::string_view text);

}  // namespace eng
