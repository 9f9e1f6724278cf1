#include "platform/file_lock.hpp"

#include "platform/display_path.hpp"
#include "platform/fault_injection.hpp"
#include "platform/lock_errors.hpp"
#include "platform/posix/descriptor.hpp"
#include "platform/system_error.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tt::platform {

namespace fs = std::filesystem;

std::unique_ptr<FileLock> FileLock::tryLock(const fs::path& file, Kind kind, bool create) {
    if (create && FaultInjected(FileOperation::Create)) ThrowFileError("abrir", file);
    const bool exclusive = kind == Kind::Exclusive;
    // Without waiting, as a pipe would have the open wait for its other end;
    // what is not a regular file is refused below. A file made here is new:
    // a link planted under its name is never written through.
    int flags = (exclusive ? O_RDWR : O_RDONLY) | O_NONBLOCK;
    if (create) flags |= O_CREAT | O_NOFOLLOW;
    const int fd = native::OpenRetrying(file.c_str(), flags, 0666);
    if (fd < 0 && create && errno == ELOOP)
        throw Error("No se puede abrir el archivo " + DisplayPath(file) + ": " +
                    ErrorReason(RefusalError(Refusal::Link)));
    if (fd < 0) ThrowFileError("abrir", file);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const std::error_code why = S_ISDIR(info.st_mode) ? std::make_error_code(std::errc::is_a_directory)
                                                          : RefusalError(Refusal::NotARegularFile);
        ::close(fd);
        throw Error("No se puede abrir el archivo " + DisplayPath(file) + ": " + ErrorReason(why));
    }
    if (create) Done(DoneOperation::Kind::MakeFile, file);
    // flock, not fcntl: fcntl locks belong to the process, so a second open in
    // this same process would not see the first one.
    const int operation = (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    while (::flock(fd, operation) != 0) {
        if (errno == EINTR) continue;
        const int code = errno;
        ::close(fd);
        if (code == EWOULDBLOCK) return nullptr;
        errno = code;
        ThrowFileError("bloquear", file);
    }
    std::unique_ptr<FileLock> lock(new FileLock());
    lock->handle_ = fd;
    lock->file_ = file;
    return lock;
}

FileLock::~FileLock() {
    ::close(static_cast<int>(handle_)); // releases the lock
}

} // namespace tt::platform
