#include "src/base/InvariantInteger.h"

#include <charconv>

namespace thimbra {

std::optional<int> ParseInvariantInteger(std::string_view text) {
    constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";
    const std::size_t first = text.find_first_not_of(kWhiteSpace);
    if (first == std::string_view::npos) return std::nullopt;
    std::string_view digits = text.substr(first, text.find_last_not_of(kWhiteSpace) - first + 1);
    // from_chars reads a minus but not a plus, so the plus is skipped here; a sign after it would be a second one.
    if (digits.front() == '+') {
        digits.remove_prefix(1);
        if (digits.starts_with('-')) return std::nullopt;
    }
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

}  // namespace thimbra
