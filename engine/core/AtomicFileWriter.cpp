#include "engine/core/AtomicFileWriter.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/ErrorText.h"
#include "engine/core/FileIo.h"

namespace eng {
namespace {

// mkstemp fills the last six characters of the name with letters and digits.
constexpr std::size_t kUniqueSuffixLength = 6;

}  // namespace

bool IsAtomicWriteTemporary(const std::string& fileName) {
    const std::size_t infix = fileName.rfind(kAtomicWriteInfix);
    if (infix == std::string::npos || infix == 0) return false;
    const std::size_t suffix = infix + std::strlen(kAtomicWriteInfix);
    if (fileName.size() - suffix != kUniqueSuffixLength) return false;
    for (std::size_t i = suffix; i < fileName.size(); ++i) {
        if (!std::isalnum(static_cast<unsigned char>(fileName[i]))) return false;
    }
    return true;
}

std::size_t RemoveAbandonedTemporaryFiles(const std::filesystem::path& folder) {
    std::error_code failure;
    std::vector<std::filesystem::path> abandoned;
    for (auto entry = std::filesystem::recursive_directory_iterator(folder, failure);
         !failure && entry != std::filesystem::recursive_directory_iterator(); entry.increment(failure)) {
        if (entry->is_regular_file(failure) && IsAtomicWriteTemporary(entry->path().filename().string())) {
            abandoned.push_back(entry->path());
        }
    }
    std::size_t removed = 0;
    for (const std::filesystem::path& path : abandoned) removed += std::filesystem::remove(path, failure) ? 1 : 0;
    return removed;
}

AtomicFileWriter::~AtomicFileWriter() { Discard(); }

bool AtomicFileWriter::Open(const std::filesystem::path& target) {
    Discard();
    error_.clear();
    target_ = target;
    // mkstemp picks a name no other writer uses, so two writers of the same file cannot mix their bytes.
    std::string pattern = target.string() + kAtomicWriteInfix + "XXXXXX";
    fd_ = ::mkstemp(pattern.data());
    if (fd_ < 0) return Fail("cannot create a temporary file beside", errno);
    temp_ = pattern;
    // mkstemp makes the file private to its owner; a written file is ordinary content.
    ::fchmod(fd_, S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH);
    return true;
}

bool AtomicFileWriter::Write(const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd_, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return Fail("cannot write", errno);
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool AtomicFileWriter::Commit() {
    if (!CloseAndRename(true)) return false;
    // Makes the rename itself durable; a folder that cannot be synced is no reason to fail the write.
    SyncFolder(target_.parent_path().empty() ? std::filesystem::path(".") : target_.parent_path());
    return true;
}

bool AtomicFileWriter::CommitUnflushed() { return CloseAndRename(false); }

bool AtomicFileWriter::CloseAndRename(bool flush) {
    // Without the sync a crash right after the rename could leave an empty file under the final name.
    if (flush && ::fsync(fd_) != 0) return Fail("cannot flush", errno);
    // A failing close can report a delayed write error.
    if (::close(std::exchange(fd_, -1)) != 0) return Fail("cannot write", errno);
    if (std::rename(temp_.c_str(), target_.c_str()) != 0) return Fail("cannot replace", errno);
    temp_.clear();
    return true;
}

void AtomicFileWriter::Discard() { CloseAndRemoveTemp(); }

bool AtomicFileWriter::Fail(const std::string& action, int errorNumber) {
    error_ = action + " " + Quoted(target_.string()) + ": " + std::strerror(errorNumber);
    CloseAndRemoveTemp();
    return false;
}

void AtomicFileWriter::CloseAndRemoveTemp() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
}

}  // namespace eng
