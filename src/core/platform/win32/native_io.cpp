#include "platform/native_io.hpp"

#include "platform/entry_kind.hpp"
#include "platform/system_error.hpp"
#include "platform/win32/windows_api.hpp"
#include "platform/win32/wine_links.hpp"

#include <algorithm>

namespace tt::platform::native {

namespace {

HANDLE Native(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

std::error_code Outcome(BOOL ok) { return ok ? std::error_code() : LastSystemError(); }

// ReadFile and WriteFile take a DWORD: a larger piece goes in several calls.
DWORD Piece(std::size_t size) { return static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30)); }

} // namespace

std::error_code ReadSome(std::intptr_t handle, char* buffer, std::size_t size, std::size_t& got) {
    DWORD read = 0;
    const BOOL ok = ReadFile(Native(handle), buffer, Piece(size), &read, nullptr);
    got = read;
    return Outcome(ok);
}

std::error_code WriteSome(std::intptr_t handle, const char* data, std::size_t size, std::size_t& put) {
    DWORD written = 0;
    const BOOL ok = WriteFile(Native(handle), data, Piece(size), &written, nullptr);
    put = written;
    return Outcome(ok);
}

std::error_code Rewind(std::intptr_t handle) {
    return Outcome(SetFilePointerEx(Native(handle), LARGE_INTEGER{}, nullptr, FILE_BEGIN));
}

std::error_code SizeOf(std::intptr_t handle, std::uintmax_t& size) {
    LARGE_INTEGER found{};
    if (!GetFileSizeEx(Native(handle), &found)) return LastSystemError();
    size = static_cast<std::uintmax_t>(found.QuadPart);
    return {};
}

std::error_code Truncate(std::intptr_t handle, std::uintmax_t size) {
    LARGE_INTEGER end{};
    end.QuadPart = static_cast<LONGLONG>(size);
    return Outcome(SetFilePointerEx(Native(handle), end, nullptr, FILE_BEGIN) && SetEndOfFile(Native(handle)));
}

std::error_code Flush(std::intptr_t handle) { return Outcome(FlushFileBuffers(Native(handle))); }

std::error_code Close(std::intptr_t handle) { return Outcome(CloseHandle(Native(handle))); }

// Opened without sharing: nobody reads a half-written file, and a later run
// that clears leftovers cannot remove it while it is being written. A link
// planted under the name is a name taken, never a way through.
std::intptr_t CreateNew(const std::filesystem::path& file, bool& taken) {
    const HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    taken = handle == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_EXISTS;
    return handle == INVALID_HANDLE_VALUE ? -1 : reinterpret_cast<std::intptr_t>(handle);
}

// Its handle shares nothing already.
void MarkBeingWritten(std::intptr_t) {}

void RemoveName(const std::filesystem::path& file) { DeleteFileW(file.c_str()); }

std::intptr_t OpenForReading(const std::filesystem::path& file, Links links, std::uintmax_t& size,
                             std::error_code& error) {
    std::error_code unseen;
    if (links == Links::Refuse && KindOf(file, unseen) == EntryKind::Link) {
        error = RefusalError(Refusal::Link);
        return -1;
    }
    // Opening a folder as a file fails with "access denied"; say what it is.
    const DWORD attributes = GetFileAttributesW(file.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        error = std::make_error_code(std::errc::is_a_directory);
        return -1;
    }
    const DWORD flags = FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN |
                        (links == Links::Refuse ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
    HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, flags, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        error = LastSystemError();
        return -1;
    }
    // A pipe or a device ("\\.\pipe\...", "CON") would make the run wait.
    FILE_ATTRIBUTE_TAG_INFO tag{};
    LARGE_INTEGER found{};
    if (GetFileType(handle) != FILE_TYPE_DISK)
        error = RefusalError(Refusal::NotARegularFile);
    else if (links == Links::Refuse &&
             ((GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof tag) &&
               (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && IsReparseTagNameSurrogate(tag.ReparseTag)) ||
              WineHandleElsewhere(handle, file)))
        error = RefusalError(Refusal::Link);
    else if (!GetFileSizeEx(handle, &found))
        error = LastSystemError();
    if (error) {
        CloseHandle(handle);
        return -1;
    }
    size = static_cast<std::uintmax_t>(found.QuadPart);
    return reinterpret_cast<std::intptr_t>(handle);
}

} // namespace tt::platform::native
