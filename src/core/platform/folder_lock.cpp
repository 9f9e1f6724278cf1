#include "platform/folder_lock.hpp"

#include "error.hpp"
#include "platform/display_path.hpp"
#include "platform/system_error.hpp"

#ifdef _WIN32
#include "platform/win32/windows_api.hpp"

#include <cwchar>
#include <string>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace tt::platform {

namespace {

Error Ocupada(const std::filesystem::path& folder) {
    return Error("La carpeta de trabajo " + DisplayPath(folder) +
                 " est\xC3\xA1 siendo usada por otra ejecuci\xC3\xB3n de TransTavoraVelmora. "
                 "Espere a que termine y vuelva a intentarlo.");
}

// Called right after the failed call, while its error code still holds.
Error NoSeAbre(const std::filesystem::path& folder) {
    return Error("No se puede abrir la carpeta de trabajo " + DisplayPath(folder) + ": " +
                 ErrorReason(LastSystemError()) + ".");
}

} // namespace

#ifdef _WIN32

namespace {

// One name per folder, however it is reached (drive letter, UNC path, letter
// case): the volume's serial number and the folder's file index. Global, so
// that runs in other sessions of this computer see it too.
std::wstring MutexName(const std::filesystem::path& folder) {
    HANDLE h = CreateFileW(folder.c_str(), FILE_READ_ATTRIBUTES,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) throw NoSeAbre(folder);
    BY_HANDLE_FILE_INFORMATION info{};
    const BOOL ok = GetFileInformationByHandle(h, &info);
    const DWORD err = GetLastError();
    CloseHandle(h);
    if (!ok) {
        SetLastError(err);
        throw NoSeAbre(folder);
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
    if (mutex == nullptr && mutexErr == ERROR_ACCESS_DENIED) throw Ocupada(folder);
    if (mutex == nullptr) {
        SetLastError(mutexErr);
        throw NoSeAbre(folder);
    }
    if (mutexErr == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        throw Ocupada(folder);
    }

    const auto file = folder / L"TRANSTAVORA.LCK";
    HANDLE h = CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD err = GetLastError();
        if (!OnlyReadable(err, file)) {
            CloseHandle(mutex);
            if (err == ERROR_SHARING_VIOLATION || err == ERROR_ACCESS_DENIED) throw Ocupada(folder);
            SetLastError(err);
            throw NoSeAbre(folder);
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

#else

FolderLock::FolderLock(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) throw NoSeAbre(folder);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) throw Ocupada(folder);
        errno = err;
        throw NoSeAbre(folder);
    }
    handle_ = fd;
}

FolderLock::~FolderLock() { ::close(static_cast<int>(handle_)); }

#endif

} // namespace tt::platform
