#pragma once

#include <string_view>

namespace thimbra {

class BuildUtils {
public:
    // True exactly when `targetVersion` is strictly newer than `sourceVersion`. Versions are dot-separated
    // decimal integers, major first; only the first three parts count, and a text with fewer than three
    // parts is never newer. An unparsable part logs an error and counts as not newer, so a damaged version
    // file never triggers a wipe or an update by itself.
    static bool CheckIsNewVersion(std::string_view sourceVersion, std::string_view targetVersion);
};

}  // namespace thimbra
