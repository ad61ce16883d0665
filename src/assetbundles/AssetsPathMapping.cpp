/*
 * Parses the asset map text and answers lookups between asset paths and bundles. Initialize cuts
 * the text into lines, and AddLine files each asset path in pathLookup with the index of its
 * bundle in `bundles`. BundleIndex hands out those indices, and bundleLookup finds the same index
 * from a bundle name. Stored indices stay valid because entries are only appended to `bundles`
 * here.
 */
#include "src/assetbundles/AssetsPathMapping.h"

#include <algorithm>

#include "src/assetbundles/AssetBundleConfig.h"
#include "src/assetbundles/AssetBundleUtility.h"
#include "src/base/Logger.h"
#include "engine/script/PatchCall.h"

namespace thimbra {

namespace {

const eng::bind::PatchSlot kPatchInitialize("AssetsPathMapping", "Initialize");
const eng::bind::PatchSlot kPatchMapAssetPath("AssetsPathMapping", "MapAssetPath");
const eng::bind::PatchSlot kPatchGetAssetBundleName("AssetsPathMapping", "GetAssetBundleName");

// The field of `line` that starts at `start` (up to the next separator or the end of the line).
std::string_view FieldAt(std::string_view line, std::size_t start) {
    // Only the first character of CommonMapPattren separates fields. A start equal to the line's
    // length is allowed and gives an empty field.
    const std::size_t end = line.find(AssetBundleConfig::CommonMapPattren[0], start);
    return line.substr(start, end == std::string_view::npos ? end : end - start);
}

std::string MapAssetName() {
    return AssetBundleUtility::PackagePathToAssetsPath(AssetBundleConfig::AssetsPathMapFileName);
}

}  // namespace

AssetsPathMapping::AssetsPathMapping()
    : AssetName(MapAssetName()),
      AssetbundleName(*AssetBundleUtility::AssetBundlePathToAssetBundleName(MapAssetName())) {}

void AssetsPathMapping::Initialize(std::string_view content) {
    if (kPatchInitialize.Run(this, content)) return;
    if (content.empty()) {
        Logger::LogError("ResourceNameMap empty!!");
        return;
    }
    // One more than the newlines, to count a last line without one. This is an upper bound on new
    // entries, and existing entries are counted too because parsing adds to them.
    const auto lines = static_cast<std::size_t>(std::count(content.begin(), content.end(), '\n')) + 1;
    pathLookup.reserve(pathLookup.size() + lines);
    // Lines end at "\n"; a "\r" right before it belongs to the line end ("\r\n" reads as "\n").
    for (std::size_t start = 0;;) {
        const std::size_t end = content.find('\n', start);
        std::string_view line = content.substr(start, end == std::string_view::npos ? end : end - start);
        if (end == std::string_view::npos) {
            // The rest after the last newline is a line as well. When the text ends with a newline
            // this rest is empty, and AddLine skips it.
            AddLine(line);
            return;
        }
        if (line.ends_with('\r')) line.remove_suffix(1);
        AddLine(line);
        start = end + 1;
    }
}

void AssetsPathMapping::AddLine(std::string_view line) {
    if (line.empty()) return;
    const std::size_t separator = line.find(AssetBundleConfig::CommonMapPattren[0]);
    if (separator == std::string_view::npos) {
        Logger::LogError("splitArr length < 2 : {0}", line);
        return;
    }
    const std::string_view bundle = line.substr(0, separator);
    const std::string_view asset = FieldAt(line, separator + 1);
    // The path is claimed with a placeholder index before the bundle is looked up. A duplicate
    // line therefore returns without registering its bundle, and the first line's bundle stays in
    // force.
    const auto [entry, added] = pathLookup.try_emplace(std::string(asset), 0);
    if (!added) {
        Logger::LogError("AssetsMap lists an asset twice, the later line is ignored : {0}", line);
        return;
    }
    entry->second = BundleIndex(bundle);
    bundles[entry->second].assets.emplace_back(asset);
}

// Returns the existing index for a known name, or appends a new bundle. The names a, b, a give 0,
// 1, 0, so lines of one bundle need not be adjacent.
std::uint32_t AssetsPathMapping::BundleIndex(std::string_view name) {
    const auto found = bundleLookup.find(name);
    if (found != bundleLookup.end()) return found->second;
    const auto index = static_cast<std::uint32_t>(bundles.size());
    bundles.push_back(Bundle{std::string(name), {}});
    bundleLookup.emplace(name, index);
    return index;
}

bool AssetsPathMapping::MapAssetPath(std::string_view assetPath, std::optional<std::string>& assetbundleName,
                                     std::optional<std::string>& assetName) const {
    // Cleared before the patch and the lookup, so a path that is not found leaves both outputs at
    // nullopt whatever they held before.
    assetbundleName.reset();
    assetName.reset();
    if (auto patched = kPatchMapAssetPath.Run<bool>(this, assetPath, eng::bind::Out(assetbundleName),
                                                    eng::bind::Out(assetName))) {
        return *patched;
    }
    const auto found = pathLookup.find(assetPath);
    if (found == pathLookup.end()) return false;
    assetbundleName = bundles[found->second].name;
    assetName = found->first;
    return true;
}

const std::vector<std::string>& AssetsPathMapping::GetAllAssetNames(std::string_view assetbundleName) const {
    const auto found = bundleLookup.find(assetbundleName);
    // Returns the stored list itself, in the order of the map's lines, and not a copy. An unknown
    // bundle gets the shared empty list.
    return found == bundleLookup.end() ? emptyList : bundles[found->second].assets;
}

std::optional<std::string> AssetsPathMapping::GetAssetBundleName(std::string_view assetName) const {
    if (auto patched = kPatchGetAssetBundleName.Run<std::optional<std::string>>(this, assetName)) return *patched;
    const auto found = pathLookup.find(assetName);
    if (found == pathLookup.end()) return std::nullopt;
    return bundles[found->second].name;
}

}  // namespace thimbra
