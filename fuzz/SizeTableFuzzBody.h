#pragma once
// The update's size table ("assetbundls_size.bytes"), as the update flow reads it and adds up what it lists.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzInput.h"
#include "src/base/Logger.h"
#include "src/update/flow/AssetbundleUpdater.h"

namespace thimbra::fuzz {

// The text as the size table, every bundle it lists then counted as needed. True when every line was read
// without an error. Aborts (a finding) when a recorded name could not stand alone on a line of its own, or
// the total is negative.
inline bool RunSizeTable(std::string_view text) {
    Logger::ResetState();
    const std::map<std::string, int> sizes = AssetbundleUpdater::ParseSizeTable(std::string(text));
    const bool everyLineRead = Logger::ErrorList().empty();
    std::vector<std::string> needed;
    for (const auto& [name, size] : sizes) {
        eng::fuzz::Require(name.find_first_of(",\r\n") == std::string::npos);
        needed.push_back(name);
    }
    needed.push_back("not listed.assetbundle");
    const int total = AssetbundleUpdater::DownloadSize(sizes, needed);
    eng::fuzz::Require(total >= 0);
    eng::fuzz::Require(!AssetbundleUpdater::KBSizeToString(total).empty());
    return everyLineRead;
}

}  // namespace thimbra::fuzz
