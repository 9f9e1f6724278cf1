/*
 * Reads a whole regular file into memory up to a ceiling. It refuses folders and handles that are
 * not on disk, and also links when asked. The kind is checked by name and again on the open
 * handle. The reported size fixes the first buffer, but reading goes on past it so that a file
 * that grew is noticed. On an error or an oversized file, no bytes are returned.
 */
#include "platform/read_file.hpp"

#include "platform/entry_kind.hpp"
#include "platform/system_error.hpp"
#include "platform/win32/windows_api.hpp"
#include "platform/win32/wine_links.hpp"

#include <algorithm>

namespace tt::platform {

WholeFile ReadWholeFile(const std::filesystem::path& file, std::uintmax_t ceiling, Links links) {
    WholeFile result;
    std::error_code unseen;
    // An error from KindOf is dropped; the open below reports a missing or unreadable file.
    const EntryKind kind = KindOf(file, unseen);
    if (links == Links::Refuse && kind == EntryKind::Link) {
        result.error = RefusalError(Refusal::Link);
        return result;
    }
    // Opening a folder as a file fails with "access denied"; say what it is.
    const DWORD attributes = GetFileAttributesW(file.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        result.error = std::make_error_code(std::errc::is_a_directory);
        return result;
    }
    // With Refuse, FILE_FLAG_OPEN_REPARSE_POINT opens a link itself instead of its target, so the
    // handle checks below see the link.
    const DWORD flags = FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN |
                        (links == Links::Refuse ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
    HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, flags, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        result.error = LastSystemError();
        return result;
    }
    // A pipe or a device ("\\.\pipe\...", "CON") would make the run wait.
    FILE_ATTRIBUTE_TAG_INFO tag{};
    LARGE_INTEGER size{};
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        result.error = RefusalError(Refusal::NotARegularFile);
    } else if (links == Links::Refuse &&
               ((GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof tag) &&
                 (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && IsReparseTagNameSurrogate(tag.ReparseTag)) ||
                WineHandleElsewhere(handle, file))) {
        result.error = RefusalError(Refusal::Link);
    } else if (!GetFileSizeEx(handle, &size)) {
        result.error = LastSystemError();
    } else if (static_cast<std::uintmax_t>(size.QuadPart) > ceiling) {
        // Nothing is read, so no buffer as large as the file is ever allocated.
        result.tooLarge = true;
        result.size = static_cast<std::uintmax_t>(size.QuadPart);
    } else {
        // The byte past the expected end shows a file that grew meanwhile;
        // reading goes on to one byte past the ceiling at most.
        result.bytes.resize(static_cast<std::size_t>(size.QuadPart) + 1);
        std::size_t done = 0;
        for (;;) {
            // Example: a ceiling of 100 and a reported size of 10 give a buffer of 11. If all 11
            // bytes arrive, the buffer grows to min(101, 22) = 22, then 44, 88 and 101. Once 101
            // bytes are in, done exceeds the ceiling and reading stops.
            if (done == result.bytes.size()) {
                if (done > ceiling) break;
                result.bytes.resize(static_cast<std::size_t>(std::min<std::uintmax_t>(ceiling + 1, done * 2)));
            }
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(result.bytes.size() - done, 1u << 30));
            DWORD got = 0;
            if (!ReadFile(handle, result.bytes.data() + done, chunk, &got, nullptr)) {
                result.error = LastSystemError();
                break;
            }
            if (got == 0) break;
            done += got;
        }
        result.bytes.resize(done);
        result.size = done;
        // A file that grew past the ceiling while being read counts as too large, unless a read
        // error was already recorded.
        if (!result.error && done > ceiling) result.tooLarge = true;
        // Swapping with an empty string releases the buffer's memory, which resize alone would
        // keep.
        if (result.error || result.tooLarge) std::string().swap(result.bytes);
    }
    CloseHandle(handle);
    return result;
}

} // namespace tt::platform
