#pragma once
// Whole-file reads and crash-safe whole-file writes (bundles, manifests, version records, reports).

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace eng {

// Hands the file's bytes to `consume` piece by piece, front to back. False with an error naming the path and the
// system's reason when the file cannot be opened or read.
[[nodiscard]] bool ReadFileInPieces(const std::filesystem::path& path,
                                    const std::function<void(std::string_view)>& consume, std::string* error);

// The file's bytes, or nullopt with an error naming the path and the system's reason.
[[nodiscard]] std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::string* error);

// The bytes of a regular file of at most `maxBytes` bytes, read straight into the result; nullopt with an error
// for anything else (a file that cannot be opened or read, a folder, a device, a pipe, a larger file). Opening
// never waits: a pipe without a writer is refused like any other file that is not a regular one.
[[nodiscard]] std::optional<std::string> ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes,
                                                         std::string* error);

// Writes `bytes` through an AtomicFileWriter, so that readers (and a restart after a crash) see either the old file
// or the complete new one, never a half-written one. On failure `path` is left as it was.
[[nodiscard]] bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string* error);
// As WriteFileAtomically, without waiting for the disk (AtomicFileWriter::CommitUnflushed): whole after a kill, but
// not safe from a power cut until FlushFiles.
[[nodiscard]] bool WriteFileAtomicallyUnflushed(const std::filesystem::path& path, std::string_view bytes,
                                                std::string* error);

// Flushes a folder's entries (files renamed into it or removed from it) to disk, as far as the system allows:
// after a power loss the folder shows them as they are now. A folder that cannot be opened is left alone.
void SyncFolder(const std::filesystem::path& folder);

// Flushes the files' contents to disk, all of them together: a set written without flushes costs about one flush
// instead of one each. False with an error naming the first file that could not be opened or flushed, and the
// system's reason. The folders that list the files are SyncFolder's.
[[nodiscard]] bool FlushFiles(std::span<const std::filesystem::path> files, std::string* error);

}  // namespace eng
