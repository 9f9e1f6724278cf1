/*
 * Lowers the soft file-size limit and ignores SIGXFSZ while the object lives, so oversize writes
 * fail instead of killing the process; destruction restores both.
 */
#pragma once

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>

namespace tt::testing {

// Makes every write past `bytes` fail, as a full disk would.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_;
        // Only the soft limit changes and the hard limit stays as saved, so the destructor can
        // raise it back without privileges.
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

} // namespace tt::testing
#endif
