#pragma once

#include <string_view>

namespace thimbra {

// Orders texts the way a culture-aware comparison of the invariant culture does, as the game server sorts
// the signed fields: white space and punctuation before symbols, symbols before digits, digits before
// letters; letters alphabetically regardless of case, and only where two texts are otherwise equal does a
// lower-case letter come before its upper-case form. Bytes outside ASCII sort after every ASCII character,
// by value. Returns a negative number, 0 or a positive number.
int CultureCompare(std::string_view a, std::string_view b);

}  // namespace thimbra
