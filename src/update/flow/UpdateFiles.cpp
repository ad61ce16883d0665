#include "src/update/flow/UpdateFiles.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <vector>

#include "engine/core/AtomicFileWriter.h"
#include "engine/core/FileIo.h"
#include "src/assetbundles/AssetBundleUtility.h"
#include "src/base/GameUtility.h"
#include "src/base/Logger.h"
#include "src/update/VersionFiles.h"

namespace thimbra {

namespace fs = std::filesystem;

namespace {

// The staged files by name relative to the staging folder, in the order they move into place: the bundles,
// then the manifest that lists them, and last the version record that says they are in use.
std::vector<fs::path> StagedInInstallOrder(const fs::path& staging, std::error_code& failure) {
    std::vector<fs::path> staged;
    for (auto entry = fs::recursive_directory_iterator(staging, failure);
         !failure && entry != fs::recursive_directory_iterator(); entry.increment(failure)) {
        if (entry->is_regular_file(failure)) staged.push_back(entry->path().lexically_relative(staging));
    }
    const auto rank = [](const fs::path& name) {
        if (name == VersionFiles::kResVersionFileName) return 2;
        return name == VersionFiles::kManifestFileName ? 1 : 0;
    };
    std::stable_sort(staged.begin(), staged.end(),
                     [&](const fs::path& a, const fs::path& b) { return rank(a) < rank(b); });
    return staged;
}

}  // namespace

UpdateFiles UpdateFiles::InPersistentRoot() {
    UpdateFiles files;
    files.root_ = AssetBundleUtility::GetPersistentDataPath();
    files.resVersionPath_ = AssetBundleUtility::GetPersistentDataPath(VersionFiles::kResVersionFileName);
    files.noticeVersionPath_ = AssetBundleUtility::GetPersistentDataPath(VersionFiles::kNoticeVersionFileName);
    return files;
}

void UpdateFiles::SettleInterruptedUpdate() const {
    std::error_code failure;
    if (!fs::is_directory(root_, failure)) return;
    eng::RemoveAbandonedTemporaryFiles(root_);
    const fs::path staging = fs::path(root_) / kStagingFolderName;
    if (fs::exists(fs::path(root_) / kStagingCompleteName, failure)) {
        std::string error;
        if (!MoveStagedIntoPlace(error)) {
            Logger::LogError("Cannot finish installing the interrupted update: {0}", error);
        }
        return;
    }
    fs::remove_all(staging, failure);
    if (failure) {
        Logger::LogError("Cannot drop the downloads of an unfinished update in {0}: {1}", staging.string(),
                         failure.message());
    }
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

bool UpdateFiles::StageBundle(const std::string& name, std::string_view bytes, std::string& error) const {
    if (WriteStaged(name, bytes, error)) return true;
    Logger::LogError("Cannot keep the downloaded bundle {0}: {1}", name, error);
    return false;
}

bool UpdateFiles::InstallStaged(std::string_view manifestBytes, const std::string& resVersion,
                                std::string& error) const {
    if (manifestBytes.empty()) error = "the server's manifest bundle was not kept";
    // The mark is flushed only after every staged file and the folders that name them: after a power cut, a
    // mark never stands beside a staged file that is missing, empty or short, which the next start would install.
    const bool installed =
        !manifestBytes.empty() && WriteStaged(VersionFiles::kManifestFileName, manifestBytes, error) &&
        WriteStaged(VersionFiles::kResVersionFileName, resVersion, error) && FlushStaged(error) &&
        eng::WriteFileAtomically(fs::path(root_) / kStagingCompleteName, resVersion, &error) &&
        MoveStagedIntoPlace(error);
    if (!installed) Logger::LogError("Cannot install the update of resource version {0}: {1}", resVersion, error);
    return installed;
}

bool UpdateFiles::MoveStagedIntoPlace(std::string& error) const {
    const fs::path root(root_);
    const fs::path staging = root / kStagingFolderName;
    std::error_code failure;
    const std::vector<fs::path> staged = StagedInInstallOrder(staging, failure);
    if (failure) {
        error = "cannot list " + staging.string() + ": " + failure.message();
        return false;
    }
    std::set<fs::path> changedFolders{root};
    for (const fs::path& name : staged) {
        const fs::path target = root / name;
        fs::create_directories(target.parent_path(), failure);
        if (!failure) fs::rename(staging / name, target, failure);
        if (failure) {
            error = "cannot move " + (staging / name).string() + " into place: " + failure.message();
            return false;
        }
        changedFolders.insert(target.parent_path());
    }
    // The moves reach the disk before the mark goes: a power cut cannot leave half an install without it.
    for (const fs::path& folder : changedFolders) eng::SyncFolder(folder);
    fs::remove(root / kStagingCompleteName, failure);
    if (!failure) fs::remove_all(staging, failure);
    if (failure) {
        error = "cannot remove the finished staging folder " + staging.string() + ": " + failure.message();
        return false;
    }
    eng::SyncFolder(root);
    return true;
}

bool UpdateFiles::WriteStaged(const std::string& name, std::string_view bytes, std::string& error) const {
    const fs::path path = fs::path(root_) / kStagingFolderName / name;
    // A folder that cannot be made shows in the write's own error.
    std::error_code ignored;
    fs::create_directories(path.parent_path(), ignored);
    // No flush per file: until the mark, a staged file that a power cut spoilt is dropped with the rest at the
    // next start, and FlushStaged puts all of them on disk at once before the mark is written.
    return eng::WriteFileAtomicallyUnflushed(path, bytes, &error);
}

bool UpdateFiles::FlushStaged(std::string& error) const {
    const fs::path staging = fs::path(root_) / kStagingFolderName;
    std::error_code failure;
    std::vector<fs::path> files;
    std::set<fs::path> folders{root_, staging};
    for (auto entry = fs::recursive_directory_iterator(staging, failure);
         !failure && entry != fs::recursive_directory_iterator(); entry.increment(failure)) {
        if (entry->is_directory(failure)) folders.insert(entry->path());
        else if (entry->is_regular_file(failure)) files.push_back(entry->path());
    }
    if (failure) {
        error = "cannot list " + staging.string() + ": " + failure.message();
        return false;
    }
    if (!eng::FlushFiles(files, &error)) return false;
    // The names too: every folder below the staging folder, the staging folder, and the root that holds it.
    for (const fs::path& folder : folders) eng::SyncFolder(folder);
    return true;
}

}  // namespace thimbra
