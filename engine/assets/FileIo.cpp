/*
 * Reads files in pieces or whole, and replaces files so that a failed write leaves the old
 * contents in place. Both readers share one route: open the file, loop over read() and hand each
 * piece to a callback, which for the whole-file reader appends to a string. A write keeps a strict
 * order: a new temporary file beside the target, fsync, close, rename over the target, then fsync
 * of the parent folder. Failures come back as a false or empty result with a text built from
 * errno.
 */
#include "engine/assets/FileIo.h"

#include "engine/assets/ErrorText.h"

#include <atomic>
#include <cerrno>
#include <cstring>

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
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { Close(); }

    int Get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }
    // Returns false when the close itself reports an error (a delayed write failure).
    bool Close() {
        if (fd_ < 0) return true;
        const bool closed = ::close(fd_) == 0;
        fd_ = -1;
        return closed;
    }

private:
    int fd_;
};

// Each piece is a view of one reused buffer, so a callback must copy what it wants to keep. An
// empty file succeeds without a call, and a read interrupted by a signal is tried again.
bool ReadAll(int fd, const std::function<void(std::string_view)>& consume) {
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count == 0) return true;
        if (count < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        consume(std::string_view(buffer, static_cast<std::size_t>(count)));
    }
}

// Only a hint for reserving memory: ReadAll still runs to the end of the file, so a wrong size or
// the 0 returned on failure costs reallocations, not bytes.
std::size_t FileSizeHint(int fd) {
    struct stat status {};
    if (::fstat(fd, &status) != 0 || status.st_size <= 0) return 0;
    return static_cast<std::size_t>(status.st_size);
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t count = ::write(fd, bytes.data(), bytes.size());
        if (count < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // write() may take only part of the bytes: with 10 left and 4 written, the next turn goes
        // on with the remaining 6.
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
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

std::filesystem::path TemporaryPathFor(const std::filesystem::path& path) {
    // The process id separates processes and the counter separates writes within one, so
    // concurrent writers of the same target get different temporary names.
    static std::atomic<unsigned> counter{0};
    std::filesystem::path temporary = path;
    temporary += kAtomicWriteInfix + std::to_string(::getpid()) + "." + std::to_string(counter.fetch_add(1));
    return temporary;
}

// Makes the rename itself durable; a folder that cannot be synced is no reason to fail the write.
void SyncParentFolder(const std::filesystem::path& path) {
    std::filesystem::path parent = path.parent_path();
    if (parent.empty()) parent = ".";
    FileDescriptor folder(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.IsOpen()) ::fsync(folder.Get());
}

bool WriteAndSync(const std::filesystem::path& temporary, std::string_view bytes, std::string* error) {
    FileDescriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (!file.IsOpen()) {
        SetError(error, "cannot create " + Quoted(temporary.string()) + ": " + SystemReason(errno));
        return false;
    }
    // The explicit Close lets a late write error count as a failure; the destructor, which then
    // finds no open descriptor, would drop it.
    if (!WriteAll(file.Get(), bytes) || ::fsync(file.Get()) != 0 || !file.Close()) {
        SetError(error, "cannot write " + Quoted(temporary.string()) + ": " + SystemReason(errno));
        return false;
    }
    return true;
}

}  // namespace

bool ReadFileInPieces(const std::filesystem::path& path, const std::function<void(std::string_view)>& consume,
                      std::string* error) {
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

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string* error) {
    const std::filesystem::path temporary = TemporaryPathFor(path);
    if (!WriteAndSync(temporary, bytes, error)) {
        ::unlink(temporary.c_str());
        return false;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        SetError(error, "cannot replace " + Quoted(path.string()) + ": " + SystemReason(errno));
        ::unlink(temporary.c_str());
        return false;
    }
    SyncParentFolder(path);
    return true;
}

}  // namespace eng
