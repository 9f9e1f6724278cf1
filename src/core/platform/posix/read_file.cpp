#include "platform/read_file.hpp"

#include "platform/system_error.hpp"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tt::platform {

WholeFile ReadWholeFile(const std::filesystem::path& file, std::uintmax_t ceiling, Links links) {
    WholeFile result;
    // Without waiting: opening a pipe would wait for a writer that may never come.
    int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;
    if (links == Links::Refuse) flags |= O_NOFOLLOW;
    int fd;
    do {
        fd = ::open(file.c_str(), flags);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        result.error = links == Links::Refuse && errno == ELOOP ? RefusalError(Refusal::Link) : LastSystemError();
        return result;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        result.error = LastSystemError();
    } else if (S_ISDIR(info.st_mode)) {
        result.error = std::make_error_code(std::errc::is_a_directory);
    } else if (!S_ISREG(info.st_mode)) {
        result.error = RefusalError(Refusal::NotARegularFile);
    } else if (static_cast<std::uintmax_t>(info.st_size) > ceiling) {
        result.tooLarge = true;
        result.size = static_cast<std::uintmax_t>(info.st_size);
    } else {
        // A file that grows meanwhile may give more than fstat said: the
        // byte past the expected end shows it, and reading goes on to one
        // byte past the ceiling at most.
        result.bytes.resize(static_cast<std::size_t>(info.st_size) + 1);
        std::size_t done = 0;
        for (;;) {
            if (done == result.bytes.size()) {
                if (done > ceiling) break;
                result.bytes.resize(static_cast<std::size_t>(std::min<std::uintmax_t>(ceiling + 1, done * 2)));
            }
            const ssize_t got = ::read(fd, result.bytes.data() + done, result.bytes.size() - done);
            if (got < 0) {
                if (errno == EINTR) continue;
                result.error = LastSystemError();
                break;
            }
            if (got == 0) break;
            done += static_cast<std::size_t>(got);
        }
        result.bytes.resize(done);
        result.size = done;
        if (!result.error && done > ceiling) result.tooLarge = true;
        if (result.error || result.tooLarge) std::string().swap(result.bytes);
    }
    ::close(fd);
    return result;
}

} // namespace tt::platform
