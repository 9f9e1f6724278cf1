#include "platform/folder_lock.hpp"

#include "platform/display_path.hpp"
#include "platform/lock_errors.hpp"
#include "platform/win32/windows_api.hpp"
#include "platform/win32/wine_links.hpp"

#include <cwchar>
#include <string>

namespace tt::platform {

namespace {

// One name per folder, however it is reached (drive letter, UNC path, letter
// case): the volume's serial number and the folder's file index. Global, so
// that runs in other sessions of this computer see it too.
std::wstring MutexName(const std::filesystem::path& folder) {
    HANDLE h = CreateFileW(folder.c_str(), FILE_READ_ATTRIBUTES,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) throw FolderUnopenable(folder);
    BY_HANDLE_FILE_INFORMATION info{};
    const BOOL ok = GetFileInformationByHandle(h, &info);
    const DWORD err = GetLastError();
    CloseHandle(h);
    if (!ok) {
        SetLastError(err);
        throw FolderUnopenable(folder);
    }
    wchar_t name[96];
    swprintf(name, sizeof name / sizeof name[0], L"Global\\TransTavoraVelmora-%08lX-%08lX%08lX",
             static_cast<unsigned long>(info.dwVolumeSerialNumber), static_cast<unsigned long>(info.nFileIndexHigh),
             static_cast<unsigned long>(info.nFileIndexLow));
    return name;
}

// Whether the lock file could not be made because the folder may only be
// read, rather than because another run's lock file is there.
bool OnlyReadable(DWORD err, const std::filesystem::path& file) {
    if (err == ERROR_WRITE_PROTECT) return true;
    if (err != ERROR_ACCESS_DENIED) return false;
    // A lock file being deleted also refuses access; one that is not there
    // at all leaves the folder's permissions as the reason.
    return GetFileAttributesW(file.c_str()) == INVALID_FILE_ATTRIBUTES &&
           (GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND);
}

} // namespace

FolderLock::FolderLock(const std::filesystem::path& folder) {
    HANDLE mutex = CreateMutexW(nullptr, FALSE, MutexName(folder).c_str());
    const DWORD mutexErr = GetLastError();
    // The mutex lives while a handle to it is open: one that already exists
    // belongs to a run still going (another user's refuses us access).
    if (mutex == nullptr && mutexErr == ERROR_ACCESS_DENIED) throw FolderBusy(folder);
    if (mutex == nullptr) {
        SetLastError(mutexErr);
        throw FolderUnopenable(folder);
    }
    if (mutexErr == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        throw FolderBusy(folder);
    }

    // Deleted when closed: a link planted under the name is opened, and
    // deleted, as the link it is; what it points to is never touched. Under
    // Wine, where closing would delete what a link leads to, it is refused.
    const auto file = folder / L"TRANSTAVORA.LCK";
    if (WineLink(file)) {
        CloseHandle(mutex);
        throw Error("No se puede abrir la carpeta de trabajo " + DisplayPath(folder) + ": " + DisplayPath(file) +
                    " es un enlace, y el programa no sigue enlaces. Quítelo y vuelva a intentarlo.");
    }
    HANDLE h = CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD err = GetLastError();
        if (!OnlyReadable(err, file)) {
            CloseHandle(mutex);
            // Held: a sharing violation, or access denied while the holder's
            // delete-on-close is under way.
            if (err == ERROR_SHARING_VIOLATION || err == ERROR_ACCESS_DENIED) throw FolderBusy(folder);
            SetLastError(err);
            throw FolderUnopenable(folder);
        }
        // A folder this user may only read: the mutex alone keeps the runs of
        // this computer out; nothing here can change the folder anyway.
    } else {
        handle_ = reinterpret_cast<std::intptr_t>(h);
    }
    mutex_ = reinterpret_cast<std::intptr_t>(mutex);
}

FolderLock::~FolderLock() {
    if (handle_ != -1) CloseHandle(reinterpret_cast<HANDLE>(handle_));
    CloseHandle(reinterpret_cast<HANDLE>(mutex_));
}

} // namespace tt::platform
