#include "platform/file_lock.hpp"

#include "platform/display_path.hpp"
#include "platform/fault_injection.hpp"
#include "platform/lock_errors.hpp"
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
    int flags = (exclusive ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NONBLOCK;
    if (create) flags |= O_CREAT | O_NOFOLLOW;
    int fd;
    do {
        fd = ::open(file.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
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

std::string FileLock::readAll() const {
    const int fd = static_cast<int>(handle_);
    struct stat info {};
    if (::fstat(fd, &info) != 0) ThrowFileError("leer", file_);
    std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::pread(fd, bytes.data() + done, bytes.size() - done,
                                    static_cast<off_t>(done));
        if (got < 0) {
            if (errno == EINTR) continue;
            ThrowFileError("leer", file_);
        }
        if (got == 0) break; // the file shrank meanwhile
        done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
    return bytes;
}

void FileLock::overwrite(std::string_view bytes) {
    if (FaultInjected(FileOperation::Write)) ThrowFileError("escribir", file_);
    const int fd = static_cast<int>(handle_);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::pwrite(fd, bytes.data() + done, bytes.size() - done,
                                     static_cast<off_t>(done));
        if (put < 0) {
            if (errno == EINTR) continue;
            ThrowFileError("escribir", file_);
        }
        done += static_cast<std::size_t>(put);
    }
    if (::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) ThrowFileError("escribir", file_);
    Done(DoneOperation::Kind::Write, file_, nullptr, bytes);
}

} // namespace tt::platform
