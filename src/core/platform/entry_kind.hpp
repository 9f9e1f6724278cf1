#pragma once

// What a name in a folder is, told without following it. Horavant's working
// folder and the program's folder are shared: a link, a junction or another
// reparse point there may lead anywhere, so a run never takes one for the
// file or folder it points to.

#include <filesystem>
#include <system_error>
#include <vector>

namespace tt::platform {

enum class EntryKind {
    Missing,
    File,   // a regular file
    Folder, // a real folder, not a link to one
    Link,   // a symbolic link, a junction, any reparse point that names another place
    Other,  // a pipe, a socket, a device
};

// `error` is set, and Missing returned, when the name cannot be looked at
// (a folder on the way that may not be read, say); a name that is not there
// is no error.
EntryKind KindOf(const std::filesystem::path& entry, std::error_code& error);

struct FolderEntry {
    std::filesystem::path path;
    EntryKind kind;
};

// The entries of `folder`, each told as KindOf tells it. `folder` itself is
// the caller's to check. `error` is set when it cannot be read.
std::vector<FolderEntry> ListFolder(const std::filesystem::path& folder, std::error_code& error);

} // namespace tt::platform
