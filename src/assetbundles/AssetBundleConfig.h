#pragma once

namespace thimbra {

// Names the resource system and the bundle build share.
struct AssetBundleConfig {
    static constexpr const char* AssetBundlesFolderName = "AssetBundles";
    static constexpr const char* AssetBundleSuffix = ".assetbundle";
    static constexpr const char* AssetsFolderName = "AssetsPackage";
    static constexpr const char* AssetsPathMapFileName = "AssetsMap.bytes";
    static constexpr const char* CommonMapPattren = ",";
    static constexpr const char* AssetBundleServerUrlFileName = "AssetBundleServerUrl.txt";
};

}  // namespace thimbra
