/*
 * Classifies names on the file system without following links. KindOf looks at one name with
 * lstat, and ListFolder reads a folder and classifies each entry with fstatat, relative to the
 * open listing. Both report through an error_code that is cleared first, rather than throwing. A
 * name that is absent counts as Missing, not as a failure.
 */
#include "platform/entry_kind.hpp"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/system_error.hpp"

namespace tt::platform {

namespace fs = std::filesystem;

namespace {

// S_ISLNK is tested first because lstat and AT_SYMLINK_NOFOLLOW report the link itself. Sockets,
// pipes and devices fall through to Other.
EntryKind KindOfMode(mode_t mode) {
    if (S_ISLNK(mode)) return EntryKind::Link;
    if (S_ISDIR(mode)) return EntryKind::Folder;
    if (S_ISREG(mode)) return EntryKind::File;
    return EntryKind::Other;
}

} // namespace

EntryKind KindOf(const fs::path& entry, std::error_code& error) {
    error.clear();
    struct stat info {};
    if (::lstat(entry.c_str(), &info) == 0) return KindOfMode(info.st_mode);
    // ENOENT and ENOTDIR both mean the name is not there (for "a/b" where a is a file, ENOTDIR),
    // so they give Missing with no error. Anything else, such as EACCES, is reported.
    if (errno != ENOENT && errno != ENOTDIR) error = LastSystemError();
    return EntryKind::Missing;
}

std::vector<FolderEntry> ListFolder(const fs::path& folder, std::error_code& error) {
    error.clear();
    std::vector<FolderEntry> entries;
    // An empty path would name nothing for opendir, so it stands for the current folder.
    DIR* listing = ::opendir(folder.empty() ? "." : folder.c_str());
    if (listing == nullptr) {
        error = LastSystemError();
        return entries;
    }
    for (;;) {
        // readdir returns null both at the end and on failure, and clearing errno first is the
        // only way to tell the two apart.
        errno = 0;
        const dirent* entry = ::readdir(listing);
        if (entry == nullptr) {
            if (errno != 0) error = LastSystemError();
            break;
        }
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        struct stat info {};
        // Gone since it was listed: not there.
        if (::fstatat(::dirfd(listing), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        entries.push_back({folder / entry->d_name, KindOfMode(info.st_mode)});
    }
    ::closedir(listing);
    return entries;
}

} // namespace tt::platform
