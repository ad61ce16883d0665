#include "src/base/CultureCompare.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace thimbra {

namespace {

// The ASCII characters other than digits and letters, in collation order.
constexpr std::string_view kPunctuationAndSymbols = "\t\n\v\f\r _-,;:!?.'\"()[]{}@*/\\&#%`^+<=>|~$";

struct CollationTable {
    std::array<std::uint16_t, 256> primary{};

    constexpr CollationTable() {
        std::uint16_t weight = 1;
        for (char c : kPunctuationAndSymbols) primary[static_cast<unsigned char>(c)] = weight++;
        for (char c = '0'; c <= '9'; ++c) primary[static_cast<unsigned char>(c)] = weight++;
        for (char c = 'a'; c <= 'z'; ++c) {
            primary[static_cast<unsigned char>(c)] = weight;
            primary[static_cast<unsigned char>(c - 'a' + 'A')] = weight++;
        }
        // Control characters and bytes outside ASCII that have no weight yet keep their order, after the rest.
        for (int c = 0; c < 256; ++c) {
            if (primary[c] == 0) primary[c] = static_cast<std::uint16_t>(weight + c);
        }
    }
};

constexpr CollationTable kTable;

int Sign(int value) { return (value > 0) - (value < 0); }

int ComparePrimary(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const int difference = kTable.primary[static_cast<unsigned char>(a[i])] -
                               kTable.primary[static_cast<unsigned char>(b[i])];
        if (difference != 0) return Sign(difference);
    }
    return Sign(static_cast<int>(a.size()) - static_cast<int>(b.size()));
}

bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }

// For texts that are equal up to case (only letters share a primary weight): the first position where only one
// of the two is upper case decides, lower case first.
int CompareCase(std::string_view a, std::string_view b) {
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (IsUpper(a[i]) != IsUpper(b[i])) return IsUpper(a[i]) ? 1 : -1;
    }
    return 0;
}

}  // namespace

int CultureCompare(std::string_view a, std::string_view b) {
    if (const int primary = ComparePrimary(a, b); primary != 0) return primary;
    return CompareCase(a, b);
}

}  // namespace thimbra
