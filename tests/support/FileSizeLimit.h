#pragma once

#include <csignal>
#include <cstddef>

#include <sys/resource.h>

namespace thimbra::test {

// Caps the size of the files this process writes while the object lives: a write past `bytes` fails with EFBIG,
// as a full disk would fail it, so a test can make a write break off in the middle.
class FileSizeLimit {
public:
    explicit FileSizeLimit(std::size_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previousLimit_{};
    struct sigaction previousAction_ {};
};

}  // namespace thimbra::test
