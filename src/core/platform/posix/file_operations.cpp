#include "platform/file_operations.hpp"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/fault_injection.hpp"
#include "platform/native_io.hpp"
#include "platform/posix/descriptor.hpp"
#include "platform/system_error.hpp"

namespace tt::platform {

namespace fs = std::filesystem;

namespace {

std::error_code Failed() { return LastSystemError(); }

std::error_code Ok() { return {}; }

using native::OpenRetrying;

// Closes without losing the error of the call that failed before.
void CloseKeepingError(int fd) {
    const int code = errno;
    ::close(fd);
    errno = code;
}

std::error_code SyncPath(const fs::path& path, int flags, DoneOperation::Kind done) {
    if (const InjectedFault fault = FlushFault(); fault != InjectedFault::None) {
        if (fault != InjectedFault::Skip) return Failed();
        Done(done, path);
        return Ok();
    }
    // Without waiting: a pipe planted under the name is no file to flush.
    const int fd = OpenRetrying(path.empty() ? "." : path.c_str(), flags | O_NONBLOCK);
    if (fd < 0) return Failed();
    if (native::Flush(fd)) {
        CloseKeepingError(fd);
        return Failed();
    }
    ::close(fd);
    Done(done, path);
    return Ok();
}

// Opens the folder `name` of the folder open as `at`, never through a link.
int OpenFolderAt(int at, const char* name) { return OpenRetrying(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW); }

// Empties the folder open as `fd` (`folder`, for the seam), one entry at a
// time. Every step works on what the name is when it is taken: a folder that
// someone turns into a link meanwhile is removed as the link it has become.
std::error_code EmptyFolder(int fd, const fs::path& folder) {
    std::vector<std::string> names; // listed first: removing while listing skips entries
    {
        const int listed = ::dup(fd);
        DIR* listing = listed < 0 ? nullptr : ::fdopendir(listed);
        if (listing == nullptr) {
            if (listed >= 0) CloseKeepingError(listed);
            return Failed();
        }
        for (;;) {
            errno = 0;
            const dirent* entry = ::readdir(listing);
            if (entry == nullptr) break;
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                names.emplace_back(entry->d_name);
        }
        const int code = errno;
        ::closedir(listing);
        if (code != 0) return std::error_code(code, std::system_category());
    }
    for (const std::string& name : names) {
        const fs::path entry = folder / name;
        const int inner = OpenFolderAt(fd, name.c_str());
        if (inner >= 0) {
            const std::error_code error = EmptyFolder(inner, entry);
            ::close(inner);
            if (error) return error;
            if (FaultInjected(FileOperation::Remove) || ::unlinkat(fd, name.c_str(), AT_REMOVEDIR) != 0)
                return Failed();
        } else {
            if (errno != ENOTDIR && errno != ELOOP) {
                if (errno == ENOENT) continue;
                return Failed();
            }
            if (FaultInjected(FileOperation::Remove) || ::unlinkat(fd, name.c_str(), 0) != 0) return Failed();
        }
        Done(DoneOperation::Kind::Remove, entry);
    }
    return Ok();
}

} // namespace

std::error_code CreateFolder(const fs::path& folder) {
    if (FaultInjected(FileOperation::Create) || ::mkdir(folder.c_str(), 0777) != 0) return Failed();
    Done(DoneOperation::Kind::MakeFolder, folder);
    return Ok();
}

std::error_code SyncFile(const fs::path& file) {
    return SyncPath(file, O_RDONLY | O_NOFOLLOW, DoneOperation::Kind::SyncFile);
}

std::error_code SyncFolder(const fs::path& folder) {
    return SyncPath(folder, O_RDONLY | O_DIRECTORY, DoneOperation::Kind::SyncFolder);
}

std::error_code RenameFile(const fs::path& from, const fs::path& to) {
    if (FaultInjected(FileOperation::Rename) || ::rename(from.c_str(), to.c_str()) != 0) return Failed();
    Done(DoneOperation::Kind::Rename, from, &to);
    return Ok();
}

std::error_code RenameFolder(const fs::path& from, const fs::path& to) {
    if (FaultInjected(FileOperation::Rename)) return Failed();
    // rename() would quietly replace an empty folder of that name.
    struct stat info {};
    if (::lstat(to.c_str(), &info) == 0) return std::make_error_code(std::errc::file_exists);
    if (::rename(from.c_str(), to.c_str()) != 0) return Failed();
    Done(DoneOperation::Kind::Rename, from, &to);
    return Ok();
}

std::error_code RemoveFile(const fs::path& file) {
    if (FaultInjected(FileOperation::Remove) || ::unlink(file.c_str()) != 0) return Failed();
    Done(DoneOperation::Kind::Remove, file);
    return Ok();
}

std::error_code RemoveEmptyFolder(const fs::path& folder) {
    if (FaultInjected(FileOperation::Remove) || ::rmdir(folder.c_str()) != 0) return Failed();
    Done(DoneOperation::Kind::Remove, folder);
    return Ok();
}

std::error_code RemoveTree(const fs::path& folder) {
    const int fd = OpenFolderAt(AT_FDCWD, folder.c_str());
    if (fd < 0) {
        // A link, or a file, where the folder was: the name goes, never
        // what a link leads to.
        if (errno == ENOTDIR || errno == ELOOP) return RemoveFile(folder);
        return Failed();
    }
    const std::error_code error = EmptyFolder(fd, folder);
    ::close(fd);
    return error ? error : RemoveEmptyFolder(folder);
}

std::error_code RemoveIfUnused(const fs::path& file) {
    if (FaultInjected(FileOperation::Remove)) return Failed();
    const auto removed = [&] {
        if (::unlink(file.c_str()) != 0) return Failed();
        Done(DoneOperation::Kind::Remove, file);
        return Ok();
    };
    // Without waiting, and never through a link: a pipe or a link planted
    // under that name goes as the name it is, never its other end.
    const int fd = OpenRetrying(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return errno == ELOOP ? removed() : Failed();
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return removed();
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
    Done(DoneOperation::Kind::Remove, file);
    return Ok();
}

} // namespace tt::platform
