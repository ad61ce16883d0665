/*
 * Builds a complete bundle root that the resource code can load. Content bundles come first: each
 * is serialized, written and entered in the catalogue while its assets are added to the map text.
 * The map bundle follows, and the manifest bundle is last because it stores the hashes and
 * dependencies of all the others. The first failure ends the work and its text is returned, which
 * can leave a partly written root.
 */
#include "tests/src/assetbundles/BundleFiles.h"

#include <cassert>
#include <filesystem>

#include "engine/assets/BundleFormat.h"
#include "engine/assets/BundleWriter.h"
#include "engine/assets/ContentHash.h"
#include "engine/core/FileIo.h"
#include "engine/assets/ManifestCatalogue.h"
#include "src/assetbundles/AssetBundleUtility.h"
#include "src/assetbundles/AssetsPathMapping.h"
#include "src/base/BuildUtils.h"

namespace thimbra::test {

namespace {

bool WriteFile(const std::string& path, const std::string& bytes, std::string& error) {
    std::error_code failure;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), failure);
    return eng::WriteFileAtomically(path, bytes, &error);
}

}  // namespace

std::string BundleFiles::BundleBytes(const Bundle& bundle) {
    eng::BundleWriter writer;
    for (const Asset& asset : bundle.assets) {
        // The call stands outside the assert so that the entry is still added when NDEBUG removes
        // the check; the attribute then keeps the unused result from causing a warning.
        [[maybe_unused]] const bool added =
            writer.AddEntry(AssetBundleUtility::PackagePathToAssetsPath(asset.packagePath), asset.type, asset.bytes);
        assert(added && "BundleFiles: give test assets unique, usable names and type tags");
    }
    return writer.Serialize();
}

std::string BundleFiles::WriteRoot(const std::string& root, const std::vector<Bundle>& bundles,
                                   const std::vector<std::string>& extraMapLines) {
    eng::ManifestCatalogue catalogue;
    std::string map;
    std::string error;
    for (const Bundle& bundle : bundles) {
        // The same bytes are written and hashed, so the hash in the manifest matches the file on
        // disk.
        const std::string bytes = BundleBytes(bundle);
        if (!WriteFile(root + "/" + bundle.name, bytes, error) ||
            !catalogue.AddBundle(bundle.name, eng::ContentHash::OfBytes(bytes), bundle.dependencies, &error)) {
            return error;
        }
        for (const Asset& asset : bundle.assets) map += bundle.name + "," + asset.packagePath + "\n";
    }
    for (const std::string& line : extraMapLines) map += line + "\n";

    const AssetsPathMapping names;
    eng::BundleWriter mapBundle;
    if (!mapBundle.AddEntry(names.AssetName, eng::asset_type::kText, map, &error)) return error;
    const std::string mapBytes = mapBundle.Serialize();
    // The map bundle is catalogued like the content bundles, with no dependencies. Dependencies
    // are computed only now, after the last bundle has been added.
    if (!WriteFile(root + "/" + names.AssetbundleName, mapBytes, error) ||
        !catalogue.AddBundle(names.AssetbundleName, eng::ContentHash::OfBytes(mapBytes), {}, &error) ||
        !catalogue.ComputeAllDependencies(&error)) {
        return error;
    }
    eng::BundleWriter manifestBundle;
    // The manifest bundle is not listed in its own catalogue, as it would have to contain the hash
    // of itself.
    if (!catalogue.AddToBundle(manifestBundle, &error) ||
        !WriteFile(root + "/" + BuildUtils::ManifestBundleName, manifestBundle.Serialize(), error)) {
        return error;
    }
    return {};
}

}  // namespace thimbra::test
