#include "src/assetbundles/AssetsPathMapping.h"

#include "src/assetbundles/AssetBundleConfig.h"
#include "src/assetbundles/AssetBundleUtility.h"
#include "src/base/Logger.h"
#include "engine/script/PatchCall.h"

namespace thimbra {

namespace {

const eng::bind::PatchSlot kPatchInitialize("AssetsPathMapping", "Initialize");
const eng::bind::PatchSlot kPatchMapAssetPath("AssetsPathMapping", "MapAssetPath");
const eng::bind::PatchSlot kPatchGetAssetBundleName("AssetsPathMapping", "GetAssetBundleName");

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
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
    std::string normalised(content);
    for (std::size_t at = normalised.find("\r\n"); at != std::string::npos; at = normalised.find("\r\n", at)) {
        normalised.erase(at, 1);
    }
    for (std::string_view line : Split(normalised, '\n')) {
        if (line.empty()) continue;
        const std::vector<std::string_view> fields = Split(line, AssetBundleConfig::CommonMapPattren[0]);
        if (fields.size() < 2) {
            Logger::LogError("splitArr length < 2 : {0}", line);
            continue;
        }
        const std::string bundle(fields[0]);
        const std::string asset(fields[1]);
        if (pathLookup.count(asset) != 0) {
            Logger::LogError("AssetsMap lists an asset twice, the later line is ignored : {0}", line);
            continue;
        }
        pathLookup[asset] = ResourcesMapItem{bundle, asset};
        assetsLookup[bundle].push_back(asset);
        assetbundleLookup[asset] = bundle;
    }
}

bool AssetsPathMapping::MapAssetPath(std::string_view assetPath, std::optional<std::string>& assetbundleName,
                                     std::optional<std::string>& assetName) const {
    assetbundleName.reset();
    assetName.reset();
    if (auto patched = kPatchMapAssetPath.Run<bool>(this, assetPath, eng::bind::Out(assetbundleName),
                                                    eng::bind::Out(assetName))) {
        return *patched;
    }
    const auto found = pathLookup.find(assetPath);
    if (found == pathLookup.end()) return false;
    assetbundleName = found->second.assetbundleName;
    assetName = found->second.assetName;
    return true;
}

const std::vector<std::string>& AssetsPathMapping::GetAllAssetNames(std::string_view assetbundleName) const {
    const auto found = assetsLookup.find(assetbundleName);
    return found == assetsLookup.end() ? emptyList : found->second;
}

std::optional<std::string> AssetsPathMapping::GetAssetBundleName(std::string_view assetName) const {
    if (auto patched = kPatchGetAssetBundleName.Run<std::optional<std::string>>(this, assetName)) return *patched;
    const auto found = assetbundleLookup.find(assetName);
    if (found == assetbundleLookup.end()) return std::nullopt;
    return found->second;
}

}  // namespace thimbra
