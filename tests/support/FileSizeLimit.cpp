/*
 * Lowers the process-wide file size limit for a scope and puts back the previous limit and signal
 * action afterwards.
 */
#include "tests/support/FileSizeLimit.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace thimbra::test {

FileSizeLimit::FileSizeLimit(std::size_t bytes) {
    // Ignored, the signal that would end the process makes the write return EFBIG instead.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &previousAction_);
    getrlimit(RLIMIT_FSIZE, &previousLimit_);
    rlimit limit = previousLimit_;
    // Only the soft limit moves; the hard one stays, so the destructor may raise it again without
    // privileges.
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
        // A constructor that throws gets no destructor call, so the signal action is restored
        // here.
        sigaction(SIGXFSZ, &previousAction_, nullptr);
        throw std::runtime_error(std::string("cannot lower the file size limit: ") + std::strerror(errno));
    }
}

FileSizeLimit::~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &previousLimit_);
    sigaction(SIGXFSZ, &previousAction_, nullptr);
}

}  // namespace thimbra::test
