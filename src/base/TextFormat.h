#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace thimbra {

// The text of a value as the game's logs and scripts show it: integers in decimal, floats in their shortest
// round-trip form, booleans as "True"/"False", strings and characters as they are.
std::string ToText(std::string_view value);
std::string ToText(const char* value);
std::string ToText(const std::string& value);
std::string ToText(bool value);
std::string ToText(char value);
std::string ToText(double value);
std::string ToText(float value);
std::string ToText(long long value);
std::string ToText(unsigned long long value);
template <class T>
    requires std::is_integral_v<T>
std::string ToText(T value) {
    if constexpr (std::is_signed_v<T>) {
        return ToText(static_cast<long long>(value));
    } else {
        return ToText(static_cast<unsigned long long>(value));
    }
}

// Replaces the numbered placeholders "{0}", "{1}", ... by the arguments' text. With no arguments the format is
// returned unchanged, braces and all. A placeholder whose number has no argument is left as it stands.
std::string FormatText(std::string_view format, const std::vector<std::string>& args);

template <class... Args>
std::string FormatText(std::string_view format, const Args&... args) {
    return FormatText(format, std::vector<std::string>{ToText(args)...});
}

}  // namespace thimbra
