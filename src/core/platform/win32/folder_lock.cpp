#include "platform/folder_lock.hpp"

#include "platform/lock_errors.hpp"
#include "platform/win32/windows_api.hpp"

namespace tt::platform {

FolderLock::FolderLock(const std::filesystem::path& folder) {
    const auto file = folder / L"TRANSTAVORA.LCK";
    HANDLE h = CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD err = GetLastError();
        // Held: a sharing violation, or access denied while the holder's
        // delete-on-close is under way.
        if (err == ERROR_SHARING_VIOLATION || err == ERROR_ACCESS_DENIED) throw FolderBusy(folder);
        SetLastError(err);
        throw FolderUnopenable(folder);
    }
    handle_ = reinterpret_cast<std::intptr_t>(h);
}

FolderLock::~FolderLock() { CloseHandle(reinterpret_cast<HANDLE>(handle_)); }

} // namespace tt::platform
