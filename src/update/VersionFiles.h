#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace thimbra {

// The small text files that carry versions and the channel name, by name, in the installed root, the
// persistent root or the server folder. Roots are folder paths (with or without a trailing "/").
// Reads and writes go through the file utilities, so a missing or unreadable file is an empty optional
// (or false), never an exception.
class VersionFiles {
public:
    static constexpr const char* kAppVersionFileName = "app_version.bytes";
    static constexpr const char* kChannelNameFileName = "channel_name.bytes";
    static constexpr const char* kResVersionFileName = "res_version.bytes";
    static constexpr const char* kNoticeVersionFileName = "notice_version.bytes";
    static constexpr const char* kAssetbundleSizeFileName = "assetbundls_size.bytes";
    static constexpr const char* kUpdateNoticeFileName = "update_notice.bytes";
    static constexpr const char* kManifestFileName = "AssetBundles";
    // The notice version while "notice_version.bytes" is missing or empty.
    static constexpr const char* kDefaultNoticeVersion = "1.0.0";

    static std::string PathIn(std::string_view root, std::string_view fileName);

    // The whole text of `fileName` in `root`.
    [[nodiscard]] static std::optional<std::string> Read(std::string_view root, std::string_view fileName);
    // Writes the whole text, creating the folder when needed.
    static bool Write(std::string_view root, std::string_view fileName, std::string_view text);

    // The notice version recorded in the persistent root, or kDefaultNoticeVersion.
    static std::string ReadNoticeVersion(std::string_view persistentRoot);

    // The server's "res_version.bytes" as downloaded: surrounding white space and every carriage return
    // removed.
    static std::string CleanServerResVersion(std::string_view downloaded);
};

}  // namespace thimbra
