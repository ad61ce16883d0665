#pragma once

#include <string_view>

namespace thimbra {

// File names of the manifest bundle and of the version, channel and size files in the bundle folders, and the
// version comparison of the update. One type for both, so that code may use either half; CheckIsNewVersion is
// defined by the update library (thimbra::update), which its callers link.
struct BuildUtils {
    static constexpr const char* ManifestBundleName = "AssetBundles";
    static constexpr const char* ChannelNameFileName = "channel_name.bytes";
    static constexpr const char* AppVersionFileName = "app_version.bytes";
    static constexpr const char* ResVersionFileName = "res_version.bytes";
    static constexpr const char* NoticeVersionFileName = "notice_version.bytes";
    static constexpr const char* AssetBundlesSizeFileName = "assetbundls_size.bytes";
    static constexpr const char* UpdateNoticeFileName = "update_notice.bytes";

    // True exactly when `targetVersion` is strictly newer than `sourceVersion`. Versions are dot-separated
    // decimal integers, major first; only the first three parts count, and a text with fewer than three
    // parts is never newer. An unparsable part logs an error and counts as not newer, so a damaged version
    // file never triggers a wipe or an update by itself.
    static bool CheckIsNewVersion(std::string_view sourceVersion, std::string_view targetVersion);
};

}  // namespace thimbra
