/*
 * Decides whether one dotted version is newer than another. Both texts are split at the dots,
 * their first three parts are parsed as integers, and the first unequal pair settles the answer.
 * Too few parts give a silent false, while a part that does not parse is logged first.
 */
#include "src/base/BuildUtils.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "src/base/Logger.h"
#include "src/base/InvariantInteger.h"

namespace thimbra {

namespace {

constexpr std::size_t kComparedParts = 3;

// The pieces are views into `text`, which must outlive them. Empty pieces are kept: "1..3" gives
// "1", "" and "3", and an empty text gives one empty piece.
std::vector<std::string_view> SplitAtDots(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = text.find('.', start);
        parts.push_back(text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) return parts;
        start = dot + 1;
    }
}

struct ParsedVersion {
    std::array<int, kComparedParts> parts{};
    // The part that is no integer, when one is not.
    std::string error;
};

// Needs at least three texts, which the caller has checked. Stops at the first bad part; the
// message is never empty, so an empty `error` means success.
ParsedVersion ParseFirstThree(const std::vector<std::string_view>& texts) {
    ParsedVersion version;
    for (std::size_t i = 0; i < kComparedParts; ++i) {
        const std::optional<int> part = ParseInvariantInteger(texts[i]);
        if (!part) {
            version.error = "'" + std::string(texts[i]) + "' is not a decimal integer of 32 bits";
            return version;
        }
        version.parts[i] = *part;
    }
    return version;
}

}  // namespace

bool BuildUtils::CheckIsNewVersion(std::string_view sourceVersion, std::string_view targetVersion) {
    const std::vector<std::string_view> sourceTexts = SplitAtDots(sourceVersion);
    const std::vector<std::string_view> targetTexts = SplitAtDots(targetVersion);
    if (sourceTexts.size() < kComparedParts || targetTexts.size() < kComparedParts) return false;
    const ParsedVersion source = ParseFirstThree(sourceTexts);
    const ParsedVersion target = ParseFirstThree(targetTexts);
    if (!source.error.empty() || !target.error.empty()) {
        Logger::LogError("parse version error. clientversion: {0} serverversion: {1}\n {2}\n{3}", sourceVersion,
                         targetVersion, source.error.empty() ? target.error : source.error,
                         "at thimbra::BuildUtils::CheckIsNewVersion");
        return false;
    }
    for (std::size_t i = 0; i < kComparedParts; ++i) {
        // Compares numbers, not text: from "1.2.3" to "1.10.0" the second part decides, and 10 > 2
        // gives true.
        if (source.parts[i] != target.parts[i]) return target.parts[i] > source.parts[i];
    }
    return false;
}

}  // namespace thimbra
