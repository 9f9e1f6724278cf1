#include "platform/file_lock.hpp"

#include "platform/display_path.hpp"
#include "platform/fault_injection.hpp"
#include "platform/lock_errors.hpp"
#include "platform/system_error.hpp"
#include "platform/win32/windows_api.hpp"
#include "platform/win32/wine_links.hpp"


namespace tt::platform {

namespace fs = std::filesystem;

namespace {

HANDLE Native(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

} // namespace


std::unique_ptr<FileLock> FileLock::tryLock(const fs::path& file, Kind kind, bool create) {
    if (create && FaultInjected(FileOperation::Create)) ThrowFileError("abrir", file);
    const bool exclusive = kind == Kind::Exclusive;
    // Opening a folder as a file fails with "access denied"; say what it is.
    const DWORD attributes = GetFileAttributesW(file.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        throw Error("No se puede abrir el archivo " + DisplayPath(file) + ": " +
                    ErrorReason(std::make_error_code(std::errc::is_a_directory)));
    // No FILE_SHARE_DELETE: an open table cannot be deleted from under us. A
    // file made here is new: a link planted under its name is opened as
    // itself, and refused below, never written through.
    HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ | (exclusive ? GENERIC_WRITE : 0),
                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                create ? OPEN_ALWAYS : OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL | (create ? FILE_FLAG_OPEN_REPARSE_POINT : 0), nullptr);
    if (handle == INVALID_HANDLE_VALUE) ThrowFileError("abrir", file);
    FILE_ATTRIBUTE_TAG_INFO tag{};
    std::error_code refused;
    // A pipe or a device would make a read wait.
    if (GetFileType(handle) != FILE_TYPE_DISK)
        refused = RefusalError(Refusal::NotARegularFile);
    else if (create && ((GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof tag) &&
                         (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
                         IsReparseTagNameSurrogate(tag.ReparseTag)) ||
                        WineHandleElsewhere(handle, file)))
        refused = RefusalError(Refusal::Link);
    if (refused) {
        CloseHandle(handle);
        throw Error("No se puede abrir el archivo " + DisplayPath(file) + ": " + ErrorReason(refused));
    }
    if (create) Done(DoneOperation::Kind::MakeFile, file);
    OVERLAPPED whole{};
    const DWORD flags = LOCKFILE_FAIL_IMMEDIATELY | (exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
    if (!LockFileEx(handle, flags, 0, MAXDWORD, MAXDWORD, &whole)) {
        const DWORD code = GetLastError();
        CloseHandle(handle);
        if (code == ERROR_LOCK_VIOLATION || code == ERROR_IO_PENDING) return nullptr;
        SetLastError(code);
        ThrowFileError("bloquear", file);
    }
    std::unique_ptr<FileLock> lock(new FileLock());
    lock->handle_ = reinterpret_cast<std::intptr_t>(handle);
    lock->file_ = file;
    return lock;
}

FileLock::~FileLock() {
    OVERLAPPED whole{};
    UnlockFileEx(Native(handle_), 0, MAXDWORD, MAXDWORD, &whole);
    CloseHandle(Native(handle_));
}

} // namespace tt::platform
