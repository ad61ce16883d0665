#pragma once

#include <optional>
#include <string_view>

namespace thimbra {

// Reads a 32-bit decimal integer as the invariant culture writes one: optional surrounding white space, an
// optional sign, digits. Anything else (and a value that does not fit) is no integer.
[[nodiscard]] std::optional<int> ParseInvariantInteger(std::string_view text);

}  // namespace thimbra
