/*
 * Reads, flushes and atomically replaces files through POSIX descriptors, reporting failures as a
 * result value plus an optional error text. The piecewise and whole-file readers share one
 * open-and-read path and differ only in what they do with each piece. The size-limited reader has
 * its own loop, because it must check the file's type and size before and during reading. Both
 * writers go through AtomicFileWriter and differ only in which commit they call.
 */
#include "engine/core/FileIo.h"

#include "engine/core/AtomicFileWriter.h"
#include "engine/core/ErrorText.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace eng {
namespace {

std::string SystemReason(int errorNumber) { return std::strerror(errorNumber); }

// Closes the descriptor on every path out of a function.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    // The source is left at -1, so its destructor closes nothing and each descriptor has one
    // owner. FlushFiles relies on this to keep them in a vector.
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    FileDescriptor& operator=(FileDescriptor&&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }

    int Get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }

private:
    int fd_;
};

// Reads until end of file, which read reports as 0. On failure it returns at once, leaving errno
// for the message in ReadOpenedFile.
bool ReadAll(int fd, const std::function<void(std::string_view)>& consume) {
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count == 0) return true;
        if (count < 0) {
            // A signal interrupted the call before any byte was read, so the read is simply
            // repeated.
            if (errno == EINTR) continue;
            return false;
        }
        // The view points into the local buffer, which the next read overwrites; a consumer that
        // keeps the bytes must copy them.
        consume(std::string_view(buffer, static_cast<std::size_t>(count)));
    }
}

// Only a hint for reserving memory: 0 stands for an unknown or empty size, and ReadAll goes on to
// the end of the file whatever is returned.
std::size_t FileSizeHint(int fd) {
    struct stat status {};
    if (::fstat(fd, &status) != 0 || status.st_size <= 0) return 0;
    return static_cast<std::size_t>(status.st_size);
}

// Opens `path`, runs `read` on the descriptor and turns either failure into an error text.
bool ReadOpenedFile(const std::filesystem::path& path, const std::function<bool(int)>& read, std::string* error) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.IsOpen()) {
        SetError(error, "cannot open " + Quoted(path.string()) + ": " + SystemReason(errno));
        return false;
    }
    if (!read(file.Get())) {
        SetError(error, "cannot read " + Quoted(path.string()) + ": " + SystemReason(errno));
        return false;
    }
    return true;
}

}  // namespace

bool ReadFileInPieces(const std::filesystem::path& path, const std::function<void(std::string_view)>& consume,
                      std::string* error) {
    // Pieces are passed on as they arrive, so a false result can follow after `consume` has
    // already received the first part of the file.
    return ReadOpenedFile(
        path, [&](int fd) { return ReadAll(fd, consume); }, error);
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::string* error) {
    std::string bytes;
    const auto readInto = [&](int fd) {
        bytes.reserve(FileSizeHint(fd));
        return ReadAll(fd, [&](std::string_view piece) { bytes.append(piece); });
    };
    if (!ReadOpenedFile(path, readInto, error)) return std::nullopt;
    return bytes;
}

// Syncing the folder itself makes new or renamed entries in it durable, which syncing a file's
// contents need not do. It is best effort: the caller learns of no failure.
void SyncFolder(const std::filesystem::path& folder) {
    FileDescriptor opened(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (opened.IsOpen()) ::fsync(opened.Get());
}

bool FlushFiles(std::span<const std::filesystem::path> files, std::string* error) {
    std::vector<FileDescriptor> opened;
    opened.reserve(files.size());
    std::string failure;
    const auto fail = [&](const std::filesystem::path& file) {
        // Keeps the first failure only; the remaining files are still flushed.
        if (failure.empty()) failure = "cannot flush " + Quoted(file.string()) + " to disk: " + SystemReason(errno);
    };
    // Every file's write-back starts before the first wait, so that the system writes and commits them
    // together: the first fsync then carries the metadata of all, and the others only wait for their data.
    for (const std::filesystem::path& file : files) {
        // An entry is added even when the open fails, so that opened[i] belongs to files[i] in the
        // second loop.
        opened.emplace_back(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
        if (!opened.back().IsOpen()) fail(file);
        else ::sync_file_range(opened.back().Get(), 0, 0, SYNC_FILE_RANGE_WRITE);
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (opened[i].IsOpen() && ::fsync(opened[i].Get()) != 0) fail(files[i]);
    }
    if (failure.empty()) return true;
    SetError(error, std::move(failure));
    return false;
}

std::optional<std::string> ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes,
                                           std::string* error) {
    const auto fail = [&](std::string problem) -> std::optional<std::string> {
        SetError(error, Quoted(path.string()) + " " + std::move(problem));
        return std::nullopt;
    };
    // Without O_NONBLOCK, opening a named pipe that has no writer would block here, before the
    // type check could reject it. The checks then use the open descriptor, so they concern the
    // same file that is read.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!file.IsOpen()) return fail("cannot be opened: " + SystemReason(errno));
    struct stat status {};
    if (::fstat(file.Get(), &status) != 0) return fail("cannot be read: " + SystemReason(errno));
    if (!S_ISREG(status.st_mode)) return fail("is not a regular file");
    const auto tooLarge = [&] { return fail("is larger than the limit of " + std::to_string(maxBytes) + " bytes"); };
    if (static_cast<std::uintmax_t>(status.st_size) > maxBytes) return tooLarge();
    // One byte more than the size shows a file that grew meanwhile; it is then read on to its end.
    std::string bytes(static_cast<std::size_t>(status.st_size) + 1, '\0');
    std::size_t filled = 0;
    for (;;) {
        // A full buffer means the file may go on. With a size of 10 and a limit of 15, the buffer
        // starts at 11 bytes; if those fill, it grows to min(22, 16) = 16, and a 16th byte proves
        // the file too large. An unchanged file leaves one byte free, so the next read returns 0
        // and ends the loop.
        if (filled == bytes.size()) {
            if (filled > maxBytes) return tooLarge();
            bytes.resize(std::min(bytes.size() * 2, maxBytes + 1));
        }
        const ssize_t count = ::read(file.Get(), bytes.data() + filled, bytes.size() - filled);
        if (count == 0) break;
        if (count < 0) {
            if (errno == EINTR) continue;
            return fail("cannot be read: " + SystemReason(errno));
        }
        filled += static_cast<std::size_t>(count);
    }
    // Drops the unused room, including the extra byte.
    bytes.resize(filled);
    return bytes;
}

namespace {

bool WriteThroughAtomicFile(const std::filesystem::path& path, std::string_view bytes, bool flush, std::string* error) {
    AtomicFileWriter file;
    // The chain stops at the first step that fails, so a commit is attempted only once all bytes
    // were written.
    if (file.Open(path) && file.Write(bytes.data(), bytes.size()) && (flush ? file.Commit() : file.CommitUnflushed()))
        return true;
    SetError(error, file.Error());
    return false;
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string* error) {
    return WriteThroughAtomicFile(path, bytes, true, error);
}

bool WriteFileAtomicallyUnflushed(const std::filesystem::path& path, std::string_view bytes, std::string* error) {
    return WriteThroughAtomicFile(path, bytes, false, error);
}

}  // namespace eng
