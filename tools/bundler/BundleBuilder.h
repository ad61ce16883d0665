#pragma once

#include <filesystem>
#include <string>

#include "tools/bundler/BundlerSettings.h"
#include "tools/bundler/ContentProject.h"

namespace thimbra::bundler {

// Writes a bundle root for a scanned content project, flat in `outputFolder`: every content bundle, the map
// bundle (assetsmap_bytes.assetbundle holding "AssetsMap.bytes"), the manifest bundle "AssetBundles", and
// "app_version.bytes", "res_version.bytes" and "channel_name.bytes". A server folder (`withSizeTable`) also
// gets "assetbundls_size.bytes": one line per bundle, "<name>,<size in kilobytes, rounded up>".
// The same content always gives byte-identical bundles, so their content hashes change only with the content.
class BundleBuilder {
public:
    static bool Build(const ContentProject& project, const BundlerSettings& settings, const std::string& resVersion,
                      const std::filesystem::path& outputFolder, bool withSizeTable, std::string& error);
};

}  // namespace thimbra::bundler
