#include "platform/replacement_file.hpp"
#include "platform/temporary_name.hpp"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace tt::platform {

namespace {

int Fd(std::intptr_t handle) { return static_cast<int>(handle); }

// The rename lives in the folder's own data; without this a crash can bring
// back the old name.
bool SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    int result;
    do {
        result = ::fsync(fd);
    } while (result != 0 && errno == EINTR);
    const int code = errno;
    ::close(fd);
    errno = code;
    return result == 0;
}

} // namespace

ReplacementFile::ReplacementFile(std::filesystem::path target) : target_(std::move(target)) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary_ = TemporaryNameBeside(target_);
        int fd;
        do {
            fd = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        } while (fd < 0 && errno == EINTR);
        if (fd >= 0) {
            handle_ = fd;
            return;
        }
        if (errno != EEXIST) break;
    }
    temporary_.clear();
    fail();
}

ReplacementFile::~ReplacementFile() {
    if (handle_ >= 0) ::close(Fd(handle_));
    if (!committed_ && !temporary_.empty()) ::unlink(temporary_.c_str());
}

void ReplacementFile::write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t put = ::write(Fd(handle_), bytes.data(), bytes.size());
        if (put < 0) {
            if (errno == EINTR) continue;
            fail();
        }
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
}

void ReplacementFile::commit() {
    int result;
    do {
        result = ::fsync(Fd(handle_));
    } while (result != 0 && errno == EINTR);
    if (result != 0) fail();
    const int fd = Fd(handle_);
    handle_ = -1;
    if (::close(fd) != 0) fail();
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) fail();
    committed_ = true;
    if (!SyncFolder(target_.parent_path())) fail();
}

} // namespace tt::platform
