/*
 * Holds an exclusive flock on a folder for the lock object's life, failing at once when another
 * holder has it rather than waiting.
 */
#include "platform/folder_lock.hpp"

#include "platform/lock_errors.hpp"
#include "platform/posix/descriptor.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tt::platform {

FolderLock::FolderLock(const std::filesystem::path& folder) {
    const int fd = native::OpenRetrying(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) throw FolderUnopenable(folder);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) throw FolderBusy(folder);
        // close may have changed errno, so the flock error is put back before throwing.
        errno = err;
        throw FolderUnopenable(folder);
    }
    handle_ = fd;
}

// Closing the descriptor releases the flock.
FolderLock::~FolderLock() { ::close(static_cast<int>(handle_)); }

} // namespace tt::platform
