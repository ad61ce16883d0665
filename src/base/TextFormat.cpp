/*
 * Turns values into text and fills numbered placeholders. The header's variadic FormatText
 * converts its arguments through the ToText overloads first, so the filling step here splices
 * finished strings and knows nothing of their types.
 */
#include "src/base/TextFormat.h"

#include <charconv>
#include <cmath>

namespace thimbra {

std::string ToText(std::string_view value) { return std::string(value); }
// Null gives empty text, because building a std::string from a null pointer is undefined.
std::string ToText(const char* value) { return value ? std::string(value) : std::string(); }
std::string ToText(const std::string& value) { return value; }
std::string ToText(bool value) { return value ? "True" : "False"; }
// A character is text, not a number.
std::string ToText(char value) { return std::string(1, value); }
std::string ToText(long long value) { return std::to_string(value); }
std::string ToText(unsigned long long value) { return std::to_string(value); }

namespace {

template <class Real>
std::string RealText(Real value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char text[64];
    // Working in Real keeps a float's digits short: 0.1f gives "0.1", where widening it to double
    // first would show the rounding error.
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

}  // namespace

std::string ToText(double value) { return RealText(value); }
std::string ToText(float value) { return RealText(value); }

std::string FormatText(std::string_view format, const std::vector<std::string>& args) {
    if (args.empty()) return std::string(format);
    std::string text;
    text.reserve(format.size());
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '{') {
            const std::size_t close = format.find('}', i + 1);
            std::size_t index = 0;
            if (close != std::string_view::npos && close > i + 1) {
                const auto digits = format.substr(i + 1, close - i - 1);
                const auto parsed = std::from_chars(digits.data(), digits.data() + digits.size(), index);
                // The whole text between the braces must be a number, so "{1x}" is refused. A
                // refused brace is copied alone and the scan goes on right after it: "{{0}" with
                // "a" gives "{a".
                if (parsed.ec == std::errc() && parsed.ptr == digits.data() + digits.size() && index < args.size()) {
                    text += args[index];
                    // Inserted text is not scanned again, so an argument may itself contain "{0}".
                    i = close;
                    continue;
                }
            }
        }
        text += format[i];
    }
    return text;
}

}  // namespace thimbra
