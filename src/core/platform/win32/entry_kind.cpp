#include "platform/entry_kind.hpp"

#include "platform/system_error.hpp"
#include "platform/win32/windows_api.hpp"
#include "platform/win32/wine_links.hpp"

namespace tt::platform {

namespace fs = std::filesystem;

namespace {

// Symbolic links and junctions name another place; other reparse points
// (a file kept in the cloud, a deduplicated one) are the file itself. One
// without a tag (Wine shows a Unix link to a folder so) names another place.
EntryKind KindOfAttributes(DWORD attributes, DWORD reparseTag) {
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && (reparseTag == 0 || IsReparseTagNameSurrogate(reparseTag)))
        return EntryKind::Link;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return EntryKind::Folder;
    if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0) return EntryKind::Other;
    return EntryKind::File;
}

bool NotThere(DWORD code) {
    return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND || code == ERROR_INVALID_NAME ||
           code == ERROR_BAD_NETPATH || code == ERROR_DIRECTORY;
}

} // namespace

EntryKind KindOf(const fs::path& entry, std::error_code& error) {
    error.clear();
    const DWORD attributes = GetFileAttributesW(entry.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        if (!NotThere(GetLastError())) error = LastSystemError();
        return EntryKind::Missing;
    }
    DWORD tag = 0;
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        // Only the listing of its folder tells the kind of reparse point;
        // one that cannot be told is taken for a link.
        WIN32_FIND_DATAW found{};
        const HANDLE search = FindFirstFileExW(entry.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch,
                                               nullptr, 0);
        tag = IO_REPARSE_TAG_SYMLINK;
        if (search != INVALID_HANDLE_VALUE) {
            tag = found.dwReserved0;
            FindClose(search);
        }
    }
    const EntryKind kind = KindOfAttributes(attributes, tag);
    return kind != EntryKind::Link && WineLink(entry) ? EntryKind::Link : kind;
}

std::vector<FolderEntry> ListFolder(const fs::path& folder, std::error_code& error) {
    error.clear();
    std::vector<FolderEntry> entries;
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileExW((folder / L"*").c_str(), FindExInfoBasic, &found, FindExSearchNameMatch,
                                           nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) {
        error = LastSystemError();
        return entries;
    }
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        const fs::path entry = folder / name;
        const EntryKind kind = KindOfAttributes(found.dwFileAttributes, found.dwReserved0);
        entries.push_back({entry, kind != EntryKind::Link && WineLink(entry) ? EntryKind::Link : kind});
    } while (FindNextFileW(search, &found));
    if (GetLastError() != ERROR_NO_MORE_FILES) error = LastSystemError();
    FindClose(search);
    return entries;
}

} // namespace tt::platform
