#pragma once
// Helpers of the fuzz bodies: inputs made of several parts, and the checks whose failure is a finding.

#include <cstdlib>
#include <string_view>
#include <vector>

namespace eng::fuzz {

// A promise of the code under test. Broken, it aborts: libFuzzer reports the input, and the seed test fails.
inline void Require(bool holds) {
    if (!holds) std::abort();
}

// The first `count` parts of an input whose parts stand between separators, by default lines "--" ("a\n--\nb");
// missing parts are empty, and the last part keeps any further separators.
inline std::vector<std::string_view> SplitParts(std::string_view input, std::size_t count,
                                               std::string_view separator = "\n--\n") {
    std::vector<std::string_view> parts;
    while (parts.size() + 1 < count) {
        const std::size_t at = input.find(separator);
        if (at == std::string_view::npos) break;
        parts.push_back(input.substr(0, at));
        input.remove_prefix(at + separator.size());
    }
    parts.push_back(input);
    parts.resize(count);
    return parts;
}

}  // namespace eng::fuzz
