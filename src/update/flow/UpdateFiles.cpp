#include "src/update/flow/UpdateFiles.h"

#include <filesystem>

#include "engine/core/FileIo.h"
#include "src/assetbundles/AssetBundleUtility.h"
#include "src/base/GameUtility.h"
#include "src/base/Logger.h"
#include "src/update/VersionFiles.h"

namespace thimbra {

UpdateFiles UpdateFiles::InPersistentRoot() {
    UpdateFiles files;
    files.resVersionPath_ = AssetBundleUtility::GetPersistentDataPath(VersionFiles::kResVersionFileName);
    files.noticeVersionPath_ = AssetBundleUtility::GetPersistentDataPath(VersionFiles::kNoticeVersionFileName);
    return files;
}

std::string UpdateFiles::ReadResVersion() const {
    return GameUtility::SafeReadAllText(resVersionPath_).value_or("");
}

std::string UpdateFiles::ReadNoticeVersion() const {
    return GameUtility::SafeReadAllText(noticeVersionPath_).value_or("");
}

void UpdateFiles::RecordResVersion(const std::string& version) const {
    GameUtility::SafeWriteAllText(resVersionPath_, version);
}

void UpdateFiles::WriteUpdateNotice(const std::string& text) const {
    GameUtility::SafeWriteAllText(AssetBundleUtility::GetPersistentDataPath(VersionFiles::kUpdateNoticeFileName), text);
}

bool UpdateFiles::WriteBundle(const std::string& name, std::string_view bytes, std::string& error) const {
    const std::string path = AssetBundleUtility::GetPersistentDataPath(name);
    // A folder that cannot be made shows in the write's own error.
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    // Through a synced temporary file and a rename, so no partly written bundle is ever visible under its name.
    if (eng::WriteFileAtomically(path, bytes, &error)) return true;
    Logger::LogError("Cannot write the downloaded file into place: {0}", error);
    return false;
}

}  // namespace thimbra
