/*
 * Gives the shared platform code descriptor-level I/O on POSIX. Each handle is an int descriptor
 * carried in an intptr_t, and each call reports through an error_code taken from errno. Opens go
 * through OpenRetrying, which adds O_CLOEXEC and retries on EINTR, and reads, writes, truncation
 * and fsync are retried the same way. OpenForReading and CreateNew are the calls here that make a
 * handle.
 */
#include "platform/native_io.hpp"

#include "platform/posix/descriptor.hpp"
#include "platform/system_error.hpp"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tt::platform::native {

namespace {

int Fd(std::intptr_t handle) { return static_cast<int>(handle); }

// A call that a signal may interrupt, made again until it is not.
template <class Call>
auto Retrying(Call call) {
    // Only a negative result with EINTR loops. Any other failure returns with errno left as the
    // call set it, for Outcome or the caller to read.
    for (;;) {
        const auto result = call();
        if (result >= 0 || errno != EINTR) return result;
    }
}

// Must come straight after the system call, before anything else can change errno.
std::error_code Outcome(bool ok) { return ok ? std::error_code() : LastSystemError(); }

} // namespace

int OpenRetrying(int at, const char* path, int flags, unsigned mode) {
    // mode matters only with O_CREAT. The cast turns the portable unsigned into mode_t.
    return Retrying([&] { return ::openat(at, path, flags | O_CLOEXEC, static_cast<mode_t>(mode)); });
}

int OpenRetrying(const char* path, int flags, unsigned mode) { return OpenRetrying(AT_FDCWD, path, flags, mode); }

std::error_code ReadSome(std::intptr_t handle, char* buffer, std::size_t size, std::size_t& got) {
    const ssize_t read = Retrying([&] { return ::read(Fd(handle), buffer, size); });
    // got is 0 both at the end of the file and on error, so the returned code is what tells them
    // apart.
    got = read > 0 ? static_cast<std::size_t>(read) : 0;
    return Outcome(read >= 0);
}

std::error_code WriteSome(std::intptr_t handle, const char* data, std::size_t size, std::size_t& put) {
    const ssize_t written = Retrying([&] { return ::write(Fd(handle), data, size); });
    // A write can be short. put tells the caller how much went out, and resending the rest is up
    // to the caller.
    put = written > 0 ? static_cast<std::size_t>(written) : 0;
    return Outcome(written >= 0);
}

// lseek returns the new offset, so success is exactly a result of 0.
std::error_code Rewind(std::intptr_t handle) { return Outcome(::lseek(Fd(handle), 0, SEEK_SET) == 0); }

std::error_code SizeOf(std::intptr_t handle, std::uintmax_t& size) {
    struct stat info {};
    if (::fstat(Fd(handle), &info) != 0) return LastSystemError();
    size = static_cast<std::uintmax_t>(info.st_size);
    return {};
}

std::error_code Truncate(std::intptr_t handle, std::uintmax_t size) {
    // ftruncate both shortens and extends. Bytes added by extending read as zeros.
    return Outcome(Retrying([&] { return ::ftruncate(Fd(handle), static_cast<off_t>(size)); }) == 0);
}

std::error_code Flush(std::intptr_t handle) {
    return Outcome(Retrying([&] { return ::fsync(Fd(handle)); }) == 0);
}

std::error_code Close(std::intptr_t handle) { return Outcome(::close(Fd(handle)) == 0); }

std::intptr_t CreateNew(const std::filesystem::path& file, bool& taken) {
    // O_EXCL with O_NOFOLLOW makes the open fail on any name that already exists, a link included,
    // instead of reusing it.
    const int fd = OpenRetrying(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
    // taken is set only for EEXIST, so the caller can try another name in that case and give up on
    // any other failure. errno still holds the open's error.
    taken = fd < 0 && errno == EEXIST;
    return fd;
}

// The lock its writer holds from the moment it creates the file.
void MarkBeingWritten(std::intptr_t handle) { ::flock(Fd(handle), LOCK_EX | LOCK_NB); }

// A failure to unlink is ignored.
void RemoveName(const std::filesystem::path& file) { ::unlink(file.c_str()); }

std::intptr_t OpenForReading(const std::filesystem::path& file, Links links, std::uintmax_t& size,
                             std::error_code& error) {
    // Without waiting: opening a pipe would wait for a writer that may never come.
    int flags = O_RDONLY | O_NONBLOCK;
    if (links == Links::Refuse) flags |= O_NOFOLLOW;
    const int fd = OpenRetrying(file.c_str(), flags);
    if (fd < 0) {
        // With O_NOFOLLOW, a link as the last part of the path fails with ELOOP. That error is
        // turned into the program's own refusal rather than the system's wording.
        error = links == Links::Refuse && errno == ELOOP ? RefusalError(Refusal::Link) : LastSystemError();
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        error = LastSystemError();
    else if (S_ISDIR(info.st_mode))
        error = std::make_error_code(std::errc::is_a_directory);
    else if (!S_ISREG(info.st_mode))
        error = RefusalError(Refusal::NotARegularFile);
    // Each refusal closes the descriptor and returns -1, so the caller never holds a handle to a
    // folder, pipe or device.
    if (error) {
        ::close(fd);
        return -1;
    }
    // The size is what fstat saw at opening, and the caller compares it with its ceiling before
    // reading.
    size = static_cast<std::uintmax_t>(info.st_size);
    return fd;
}

} // namespace tt::platform::native
