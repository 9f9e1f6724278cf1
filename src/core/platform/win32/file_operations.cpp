#include "platform/file_operations.hpp"

#include <algorithm>

#include "platform/entry_kind.hpp"
#include "platform/fault_injection.hpp"
#include "platform/native_io.hpp"
#include "platform/system_error.hpp"
#include "platform/win32/windows_api.hpp"
#include "platform/win32/wine_links.hpp"

namespace tt::platform {

namespace fs = std::filesystem;

namespace {

std::error_code Failed() { return LastSystemError(); }

std::error_code Ok() { return {}; }

// Closes without losing the error of the call that failed before.
void CloseKeepingError(HANDLE handle) {
    const DWORD code = GetLastError();
    CloseHandle(handle);
    SetLastError(code);
}

// An antivirus, an indexer or a backup program that opens a file for a moment
// makes a move or a removal fail with a sharing error; they let go within a
// few hundred milliseconds.
template <class Call>
bool RetryingWhileHeld(Call call) {
    for (int attempt = 0;; ++attempt) {
        if (call()) return true;
        const DWORD code = GetLastError();
        const bool passing = code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION ||
                             code == ERROR_ACCESS_DENIED;
        if (!passing || attempt == 10) return false;
        Sleep(50);
        SetLastError(code);
    }
}

// Under Wine, deleting or moving a link acts on what it leads to: such a name
// is left alone, and the caller told why.
std::error_code LinkUnderWine() { return RefusalError(Refusal::Link); }

} // namespace

std::error_code CreateFolder(const fs::path& folder) {
    if (FaultInjected(FileOperation::Create) || !CreateDirectoryW(folder.c_str(), nullptr)) return Failed();
    Done(DoneOperation::Kind::MakeFolder, folder);
    return Ok();
}

std::error_code SyncFile(const fs::path& file) {
    if (const InjectedFault fault = FlushFault(); fault != InjectedFault::None) {
        if (fault != InjectedFault::Skip) return Failed();
        Done(DoneOperation::Kind::SyncFile, file);
        return Ok();
    }
    // FlushFileBuffers needs a handle that may write; the name is a file of
    // the run's own, and a link planted under it is not written through.
    const HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return Failed();
    if (!FlushFileBuffers(handle)) {
        CloseKeepingError(handle);
        return Failed();
    }
    CloseHandle(handle);
    Done(DoneOperation::Kind::SyncFile, file);
    return Ok();
}

// NTFS keeps its own journal of the folder's entries, and every move here is
// written through; there is nothing left to flush for a folder.
std::error_code SyncFolder(const fs::path& folder) {
    const InjectedFault fault = FlushFault();
    if (fault != InjectedFault::None && fault != InjectedFault::Skip) return Failed();
    Done(DoneOperation::Kind::SyncFolder, folder);
    return Ok();
}

std::error_code RenameFile(const fs::path& from, const fs::path& to) {
    if (FaultInjected(FileOperation::Rename)) return Failed();
    if (WineLink(from)) return LinkUnderWine();
    const bool moved = RetryingWhileHeld([&] {
        return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    });
    if (!moved) return Failed();
    Done(DoneOperation::Kind::Rename, from, &to);
    return Ok();
}

// Without MOVEFILE_REPLACE_EXISTING, which folders do not take: an existing
// target fails with ERROR_ALREADY_EXISTS.
std::error_code RenameFolder(const fs::path& from, const fs::path& to) {
    if (FaultInjected(FileOperation::Rename)) return Failed();
    if (WineLink(from)) return LinkUnderWine();
    const bool moved = RetryingWhileHeld(
        [&] { return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH) != 0; });
    if (!moved) return Failed();
    Done(DoneOperation::Kind::Rename, from, &to);
    return Ok();
}

std::error_code RemoveFile(const fs::path& file) {
    if (FaultInjected(FileOperation::Remove)) return Failed();
    if (WineLink(file)) return LinkUnderWine();
    if (!RetryingWhileHeld([&] { return DeleteFileW(file.c_str()) != 0; })) return Failed();
    Done(DoneOperation::Kind::Remove, file);
    return Ok();
}

std::error_code RemoveEmptyFolder(const fs::path& folder) {
    if (FaultInjected(FileOperation::Remove)) return Failed();
    if (WineLink(folder)) return LinkUnderWine();
    if (!RetryingWhileHeld([&] { return RemoveDirectoryW(folder.c_str()) != 0; })) return Failed();
    Done(DoneOperation::Kind::Remove, folder);
    return Ok();
}

// A junction or a link to a folder is removed as the link it is (what
// RemoveDirectoryW does with one), never entered; under Wine it stays.
std::error_code RemoveTree(const fs::path& folder) {
    std::error_code error;
    const EntryKind kind = KindOf(folder, error);
    if (error) return error;
    if (kind == EntryKind::Missing) return std::make_error_code(std::errc::no_such_file_or_directory);
    if (kind == EntryKind::Link) {
        if (UnderWine()) return LinkUnderWine();
        const DWORD attributes = GetFileAttributesW(folder.c_str());
        const bool toFolder = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        return toFolder ? RemoveEmptyFolder(folder) : RemoveFile(folder);
    }
    if (kind != EntryKind::Folder) return RemoveFile(folder);
    const std::vector<FolderEntry> entries = ListFolder(folder, error); // listed first
    if (error) return error;
    for (const FolderEntry& entry : entries) {
        error = entry.kind == EntryKind::Folder || entry.kind == EntryKind::Link ? RemoveTree(entry.path)
                                                                                 : RemoveFile(entry.path);
        if (error) return error;
    }
    return RemoveEmptyFolder(folder);
}

// Its writer opened it without sharing, so the removal itself tells. A link
// planted under the name goes as the link it is (under Wine it stays).
std::error_code RemoveIfUnused(const fs::path& file) {
    if (FaultInjected(FileOperation::Remove)) return Failed();
    if (WineLink(file)) return LinkUnderWine();
    if (DeleteFileW(file.c_str())) {
        Done(DoneOperation::Kind::Remove, file);
        return Ok();
    }
    if (GetLastError() == ERROR_SHARING_VIOLATION)
        return std::make_error_code(std::errc::device_or_resource_busy);
    return Failed();
}

} // namespace tt::platform
