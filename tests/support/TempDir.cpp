/*
 * Gives a test its own folder, with helpers that write and read whole files as raw bytes.
 */
#include "tests/support/TempDir.h"

#include <atomic>
#include <fstream>
#include <random>
#include <sstream>

#include <unistd.h>

namespace thimbra::test {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    std::random_device random;
    // The process id separates test programs running in parallel, the counter separates folders
    // within one process.
    path_ = std::filesystem::temp_directory_path() /
            ("thimbra-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + "-" +
             std::to_string(random()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    // With an error code, a failed removal is dropped instead of throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::Write(const std::string& name, const std::string& bytes) const {
    const std::filesystem::path file = path_ / name;
    WriteTo(file, bytes);
    return file.string();
}

void TempDir::WriteTo(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    // The unnamed stream closes at the end of this statement, so the bytes are flushed before
    // returning.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

std::string TempDir::Read(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    // A file that can't be opened adds nothing, so it reads as an empty string.
    text << file.rdbuf();
    return text.str();
}

}  // namespace thimbra::test
