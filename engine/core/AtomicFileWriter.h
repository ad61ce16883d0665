#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace eng {

// Part of every temporary file's name ("<target>.tmp.XXXXXX"), for tests that check none is left behind.
inline constexpr const char* kAtomicWriteInfix = ".tmp.";

// Whether a file name is that of a writer's temporary file.
bool IsAtomicWriteTemporary(const std::string& fileName);

// Removes the temporary files that writers left in `folder` and below when their process was killed before
// Commit or Discard, and returns how many. Call it only while nothing writes there (at start-up).
std::size_t RemoveAbandonedTemporaryFiles(const std::filesystem::path& folder);

// Writes a file so that readers, and a restart after a crash, only ever see the old content or the complete new
// one: data goes to a temporary file beside the target, which is flushed to disk and renamed over the target on
// Commit, and removed otherwise. Every file the engine and the game put into place goes through here.
class AtomicFileWriter {
public:
    AtomicFileWriter() = default;
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Creates the temporary file; false (see Error) if the target's folder does not allow it.
    [[nodiscard]] bool Open(const std::filesystem::path& target);
    bool IsOpen() const { return fd_ >= 0; }
    [[nodiscard]] bool Write(const char* data, std::size_t size);
    // Flushes to disk and renames into place; on failure the temporary file is removed and the target is as it was.
    [[nodiscard]] bool Commit();
    // Renames into place without waiting for the disk: readers, and a restart after the process is killed, see
    // the complete file, but a power cut may leave it empty. Only for a file that is flushed later (FlushFiles,
    // SyncFolder) before anything that survives a power cut depends on it.
    [[nodiscard]] bool CommitUnflushed();
    // Drops what was written; the target stays as it was.
    void Discard();
    // What failed, naming the target and the system's reason.
    const std::string& Error() const { return error_; }

private:
    bool CloseAndRename(bool flush);
    bool Fail(const std::string& action, int errorNumber);
    void CloseAndRemoveTemp();

    std::filesystem::path target_;
    std::filesystem::path temp_;
    int fd_ = -1;
    std::string error_;
};

}  // namespace eng
