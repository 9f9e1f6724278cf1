#include "platform/file_operations.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/fault_injection.hpp"
#include "platform/system_error.hpp"

namespace tt::platform {

namespace fs = std::filesystem;

namespace {

std::error_code Failed() { return LastSystemError(); }

std::error_code Ok() { return {}; }

int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
    int fd;
    do {
        fd = ::open(path, flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

bool SyncDescriptor(int fd) {
    int result;
    do {
        result = ::fsync(fd);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

// Closes without losing the error of the call that failed before.
void CloseKeepingError(int fd) {
    const int code = errno;
    ::close(fd);
    errno = code;
}

std::error_code SyncPath(const fs::path& path, int flags) {
    if (const InjectedFault fault = FlushFault(); fault != InjectedFault::None)
        return fault == InjectedFault::Skip ? Ok() : Failed();
    const int fd = OpenRetrying(path.empty() ? "." : path.c_str(), flags);
    if (fd < 0) return Failed();
    if (!SyncDescriptor(fd)) {
        CloseKeepingError(fd);
        return Failed();
    }
    ::close(fd);
    return Ok();
}

} // namespace

std::error_code CreateFolder(const fs::path& folder) {
    if (FaultInjected(FileOperation::Create) || ::mkdir(folder.c_str(), 0777) != 0) return Failed();
    return Ok();
}

std::error_code WriteNewFile(const fs::path& file, std::string_view bytes) {
    if (FaultInjected(FileOperation::Create)) return Failed();
    const int fd = OpenRetrying(file.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd < 0) return Failed();
    const auto abandon = [&] {
        const std::error_code error = Failed();
        ::close(fd);
        ::unlink(file.c_str());
        return error;
    };
    if (FaultInjected(FileOperation::Write)) return abandon();
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0) {
            if (errno == EINTR) continue;
            return abandon();
        }
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    if (const InjectedFault fault = FlushFault(); fault == InjectedFault::None ? !SyncDescriptor(fd)
                                                                              : fault != InjectedFault::Skip)
        return abandon();
    if (::close(fd) != 0) {
        const std::error_code error = Failed();
        ::unlink(file.c_str());
        return error;
    }
    return Ok();
}

std::error_code SyncFile(const fs::path& file) { return SyncPath(file, O_RDONLY); }

std::error_code SyncFolder(const fs::path& folder) { return SyncPath(folder, O_RDONLY | O_DIRECTORY); }

std::error_code RenameFile(const fs::path& from, const fs::path& to) {
    if (FaultInjected(FileOperation::Rename) || ::rename(from.c_str(), to.c_str()) != 0) return Failed();
    return Ok();
}

std::error_code RenameFolder(const fs::path& from, const fs::path& to) {
    if (FaultInjected(FileOperation::Rename)) return Failed();
    // rename() would quietly replace an empty folder of that name.
    struct stat info {};
    if (::lstat(to.c_str(), &info) == 0) return std::make_error_code(std::errc::file_exists);
    if (::rename(from.c_str(), to.c_str()) != 0) return Failed();
    return Ok();
}

std::error_code RemoveFile(const fs::path& file) {
    if (FaultInjected(FileOperation::Remove) || ::unlink(file.c_str()) != 0) return Failed();
    return Ok();
}

std::error_code RemoveEmptyFolder(const fs::path& folder) {
    if (FaultInjected(FileOperation::Remove) || ::rmdir(folder.c_str()) != 0) return Failed();
    return Ok();
}

std::error_code RemoveIfUnused(const fs::path& file) {
    if (FaultInjected(FileOperation::Remove)) return Failed();
    const int fd = OpenRetrying(file.c_str(), O_RDONLY | O_NOFOLLOW);
    if (fd < 0) {
        // A link planted under that name: the link goes, never its target.
        if (errno == ELOOP && ::unlink(file.c_str()) == 0) return Ok();
        return Failed();
    }
    // Its writer holds this lock from the moment it creates the file.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool busy = errno == EWOULDBLOCK;
        CloseKeepingError(fd);
        return busy ? std::make_error_code(std::errc::device_or_resource_busy) : Failed();
    }
    const bool gone = ::unlink(file.c_str()) == 0;
    if (!gone) {
        CloseKeepingError(fd);
        return Failed();
    }
    ::close(fd);
    return Ok();
}

} // namespace tt::platform
