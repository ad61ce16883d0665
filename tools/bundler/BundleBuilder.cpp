/*
 * Groups the scanned assets by bundle name, writes each group as a bundle and enters its hash and
 * dependencies in a catalogue. The map bundle follows, then the manifest bundle made from the
 * finished catalogue, and last the version files and the optional size table. The manifest cannot
 * be written earlier, because it needs the hashes of the bundles it lists. The first failure ends
 * the build and leaves the files written so far in place.
 */
#include "tools/bundler/BundleBuilder.h"

#include <map>

#include "engine/assets/BundleFormat.h"
#include "engine/assets/BundleWriter.h"
#include "engine/assets/ContentHash.h"
#include "engine/core/FileIo.h"
#include "engine/assets/ManifestCatalogue.h"
#include "src/assetbundles/AssetBundleConfig.h"
#include "src/assetbundles/AssetBundleUtility.h"
#include "src/assetbundles/AssetsPathMapping.h"
#include "src/base/BuildUtils.h"

namespace thimbra::bundler {

namespace fs = std::filesystem;

namespace {

// Writes files below one folder and remembers the size of each bundle. It reports into the
// caller's error string by reference, so it must not outlive that string.
class RootWriter {
public:
    RootWriter(fs::path folder, std::string& error) : folder_(std::move(folder)), error_(error) {}

    bool WriteFile(const std::string& name, std::string_view bytes) {
        const fs::path path = folder_ / name;
        std::error_code failure;
        // Names may contain folders, as in "common/textures.assetbundle". A folder that already
        // exists is not a failure.
        fs::create_directories(path.parent_path(), failure);
        if (failure) {
            error_ = path.parent_path().string() + ": cannot create folder (" + failure.message() + ")";
            return false;
        }
        return eng::WriteFileAtomically(path, bytes, &error_);
    }

    // Writes the bundle and records its hash and size.
    bool WriteBundle(const std::string& name, const eng::BundleWriter& writer, eng::ContentHash& hash) {
        // Hash, size and file all come from this one string, so they cannot disagree with each
        // other.
        const std::string bytes = writer.Serialize();
        hash = eng::ContentHash::OfBytes(bytes);
        sizes_[name] = bytes.size();
        return WriteFile(name, bytes);
    }

    const std::map<std::string, std::size_t>& Sizes() const { return sizes_; }

private:
    fs::path folder_;
    std::string& error_;
    // Sorted by name, which gives the size table a fixed line order.
    std::map<std::string, std::size_t> sizes_;
};

// Adds the source file to the writer's message, so the error points to the file that has to be
// corrected.
bool AddAsset(eng::BundleWriter& writer, const ContentAsset& asset, std::string& error) {
    std::string problem;
    if (writer.AddEntry(AssetBundleUtility::PackagePathToAssetsPath(asset.packagePath), asset.type, asset.bytes,
                        &problem)) {
        return true;
    }
    error = asset.sourceFile.string() + ": " + problem;
    return false;
}

// One line per asset, for example "common/textures.assetbundle,common/textures/white.png".
std::string AssetsMapText(const ContentProject& project) {
    std::string map;
    for (const auto& [path, asset] : project.Assets()) map += asset.bundleName + "," + path + "\n";
    return map;
}

std::string SizeTable(const std::map<std::string, std::size_t>& sizes) {
    std::string table;
    // Adding 1023 before the division rounds up: 1 and 1024 bytes give 1, 1025 bytes give 2.
    for (const auto& [name, size] : sizes) table += name + "," + std::to_string((size + 1023) / 1024) + "\n";
    return table;
}

}  // namespace

bool BundleBuilder::Build(const ContentProject& project, const BundlerSettings& settings, const std::string& resVersion,
                          const fs::path& outputFolder, bool withSizeTable, std::string& error) {
    // The ordered map fixes the order in which bundles are written and catalogued, whatever order
    // the assets arrive in.
    std::map<std::string, eng::BundleWriter> bundles;
    for (const auto& [path, asset] : project.Assets()) {
        // All assets are added before the first write, so a refused asset leaves the output folder
        // untouched.
        if (!AddAsset(bundles[asset.bundleName], asset, error)) return false;
    }
    RootWriter root(outputFolder, error);
    eng::ManifestCatalogue catalogue;
    const std::map<std::string, std::vector<std::string>> dependencies = project.BundleDependencies();
    for (const auto& [name, writer] : bundles) {
        eng::ContentHash hash;
        if (!root.WriteBundle(name, writer, hash)) return false;
        // at() throws for a missing name, so BundleDependencies needs an entry for each bundle,
        // including those that depend on nothing.
        if (!catalogue.AddBundle(name, hash, dependencies.at(name), &error)) return false;
    }

    const AssetsPathMapping mapNames;
    eng::BundleWriter mapBundle;
    eng::ContentHash mapHash;
    // The order within the chain matters: WriteBundle fills `mapHash`, which AddBundle then
    // records.
    if (!mapBundle.AddEntry(mapNames.AssetName, eng::asset_type::kText, AssetsMapText(project), &error) ||
        !root.WriteBundle(mapNames.AssetbundleName, mapBundle, mapHash) ||
        !catalogue.AddBundle(mapNames.AssetbundleName, mapHash, {}, &error)) {
        return false;
    }
    // Needs each bundle in the catalogue first. Cyclic dependencies are refused here, when the
    // content and map bundles are already on disk.
    if (!catalogue.ComputeAllDependencies(&error)) {
        error = "bundle dependencies: " + error;
        return false;
    }
    eng::BundleWriter manifestBundle;
    // Goes through WriteFile and not WriteBundle, which keeps the manifest bundle out of the size
    // table.
    if (!catalogue.AddToBundle(manifestBundle, &error) ||
        !root.WriteFile(BuildUtils::ManifestBundleName, manifestBundle.Serialize())) {
        return false;
    }
    if (!root.WriteFile(BuildUtils::AppVersionFileName, settings.appVersion) ||
        !root.WriteFile(BuildUtils::ResVersionFileName, resVersion) ||
        !root.WriteFile(BuildUtils::ChannelNameFileName, settings.channelName)) {
        return false;
    }
    return !withSizeTable || root.WriteFile(BuildUtils::AssetBundlesSizeFileName, SizeTable(root.Sizes()));
}

}  // namespace thimbra::bundler
