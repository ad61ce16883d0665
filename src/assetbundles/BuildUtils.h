#pragma once

namespace thimbra {

// File names of the manifest bundle and of the version, channel and size files in the bundle folders.
struct BuildUtils {
    static constexpr const char* ManifestBundleName = "AssetBundles";
    static constexpr const char* ChannelNameFileName = "channel_name.bytes";
    static constexpr const char* AppVersionFileName = "app_version.bytes";
    static constexpr const char* ResVersionFileName = "res_version.bytes";
    static constexpr const char* NoticeVersionFileName = "notice_version.bytes";
    static constexpr const char* AssetBundlesSizeFileName = "assetbundls_size.bytes";
    static constexpr const char* UpdateNoticeFileName = "update_notice.bytes";
};

}  // namespace thimbra
