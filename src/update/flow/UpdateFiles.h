#pragma once

#include <string>
#include <string_view>

namespace thimbra {

// The update flow's files in the persistent root: the resource and notice version records, the update notice
// from the notice server, and the downloaded bundles. The version records are read here too, so that their
// paths live in one place. Main thread only.
//
// An update never changes the content in use piece by piece: its bundles are kept aside in the staging folder
// until all of them are in, then the server's manifest and version record join them, a mark makes the set
// complete, and only then does everything move into place (bundles, then the manifest, the version record
// last). The staged files are written without waiting for the disk and flushed all together once all are in:
// the mark is written only after that, so that after a power cut too a mark means a complete set. A start that finds the mark finishes the move; one that finds a staging folder without it drops the
// downloads, so the previous version is used whole until the next update has all of its own.
class UpdateFiles {
public:
    // Below the persistent root: the downloads of an update under way, and the mark that they are complete.
    static constexpr const char* kStagingFolderName = ".update";
    static constexpr const char* kStagingCompleteName = ".update.ready";

    // Paths as the persistent root is when the flow begins (its first frame).
    static UpdateFiles InPersistentRoot();

    // Before the resource system reads the persistent root: removes what writes cut short by a kill left, and
    // finishes or drops an interrupted update (see above). Failures are logged, naming the file.
    void SettleInterruptedUpdate() const;

    // Empty when the record is missing or unreadable.
    std::string ReadResVersion() const;
    std::string ReadNoticeVersion() const;
    void RecordResVersion(const std::string& version) const;

    void WriteUpdateNotice(const std::string& text) const;
    // Keeps a downloaded bundle in the staging folder under its name, sub-folders included; false with `error`
    // (also logged), naming the file and the reason, when it cannot be written.
    [[nodiscard]] bool StageBundle(const std::string& name, std::string_view bytes, std::string& error) const;
    // Every bundle is staged: stages the manifest bundle's bytes and the version record, marks the staging
    // complete and moves it into place. False with `error` (also logged) when that fails; before the mark the
    // content in use is untouched, after it the next start finishes the move.
    [[nodiscard]] bool InstallStaged(std::string_view manifestBytes, const std::string& resVersion,
                                     std::string& error) const;

private:
    // Moves the staged files into place, the manifest and the version record last, then drops the mark and
    // the staging folder.
    [[nodiscard]] bool MoveStagedIntoPlace(std::string& error) const;
    [[nodiscard]] bool WriteStaged(const std::string& name, std::string_view bytes, std::string& error) const;
    // Puts every staged file, and the folders that list them, on disk.
    [[nodiscard]] bool FlushStaged(std::string& error) const;

    std::string root_;
    std::string resVersionPath_;
    std::string noticeVersionPath_;
};

}  // namespace thimbra
