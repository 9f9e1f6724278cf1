#include "platform/replacement_file.hpp"
#include "platform/temporary_name.hpp"

#include <algorithm>

#include "platform/win32/windows_api.hpp"

namespace tt::platform {

namespace {

HANDLE Native(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// An antivirus or indexer that opens the new file for a moment makes the move
// fail with a sharing error; it lets go within a few hundred milliseconds.
bool MoveReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    for (int attempt = 0;; ++attempt) {
        if (MoveFileExW(from.c_str(), to.c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return true;
        const DWORD code = GetLastError();
        const bool passing = code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION ||
                             code == ERROR_ACCESS_DENIED;
        if (!passing || attempt == 10) return false;
        Sleep(50);
        SetLastError(code);
    }
}

} // namespace

ReplacementFile::ReplacementFile(std::filesystem::path target) : target_(std::move(target)) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary_ = TemporaryNameBeside(target_);
        HANDLE h = CreateFileW(temporary_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            handle_ = reinterpret_cast<std::intptr_t>(h);
            return;
        }
        if (GetLastError() != ERROR_FILE_EXISTS) break;
    }
    temporary_.clear();
    fail();
}

ReplacementFile::~ReplacementFile() {
    if (handle_ != -1) CloseHandle(Native(handle_));
    if (!committed_ && !temporary_.empty()) DeleteFileW(temporary_.c_str());
}

void ReplacementFile::write(std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD put = 0;
        if (!WriteFile(Native(handle_), bytes.data(), chunk, &put, nullptr)) fail();
        bytes.remove_prefix(put);
    }
}

void ReplacementFile::commit() {
    if (!FlushFileBuffers(Native(handle_))) fail();
    const HANDLE h = Native(handle_);
    handle_ = -1;
    if (!CloseHandle(h)) fail();
    if (!MoveReplacing(temporary_, target_)) fail();
    committed_ = true;
}

} // namespace tt::platform
