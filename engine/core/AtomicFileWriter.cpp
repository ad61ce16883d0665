#include "engine/core/AtomicFileWriter.h"

#include <cerrno>
#include <cstring>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace eng {

AtomicFileWriter::~AtomicFileWriter() { Discard(); }

bool AtomicFileWriter::Open(const std::filesystem::path& target) {
    Discard();
    error_.clear();
    target_ = target;
    // mkstemp picks a name no other writer uses, so two downloads of the same file cannot mix their bytes.
    std::string pattern = target.string() + ".part-XXXXXX";
    fd_ = mkstemp(pattern.data());
    if (fd_ < 0) return Fail("Cannot create a temporary file for", errno);
    temp_ = pattern;
    // mkstemp makes the file private to its owner; a downloaded file is ordinary content.
    fchmod(fd_, S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH);
    return true;
}

bool AtomicFileWriter::Write(const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = write(fd_, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return Fail("Cannot write", errno);
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool AtomicFileWriter::Commit() {
    // Without the sync a crash right after the rename could leave an empty file under the final name.
    if (fsync(fd_) != 0) return Fail("Cannot flush", errno);
    const int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0) return Fail("Cannot close", errno);
    if (std::rename(temp_.c_str(), target_.c_str()) != 0) return Fail("Cannot rename the download to", errno);
    temp_.clear();
    return true;
}

void AtomicFileWriter::Discard() { CloseAndRemoveTemp(); }

bool AtomicFileWriter::Fail(const std::string& action, int errorNumber) {
    error_ = action + " " + target_.string() + ": " + std::strerror(errorNumber);
    CloseAndRemoveTemp();
    return false;
}

void AtomicFileWriter::CloseAndRemoveTemp() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    if (!temp_.empty()) unlink(temp_.c_str());
    temp_.clear();
}

}  // namespace eng
