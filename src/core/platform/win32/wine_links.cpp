/*
 * Under Wine only, tells Unix symbolic links from what they lead to by opening the entry and
 * comparing its final path, ignoring case, with its resolved folder plus its own name. Elsewhere
 * every check returns false at once, and the Wine test runs once per process.
 */
#include "platform/win32/wine_links.hpp"

#include <string>

#include "platform/win32/windows_api.hpp"

namespace tt::platform {

namespace fs = std::filesystem;

namespace {

std::wstring FinalPathOf(HANDLE handle) {
    std::wstring path(512, L'\0');
    for (;;) {
        const DWORD length = GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()),
                                                       FILE_NAME_NORMALIZED);
        if (length == 0) return {};
        // A length below the buffer size is the path's length without its terminator; otherwise it
        // is the size needed, so the string grows to it and the call is retried.
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(length + 1);
    }
}

std::wstring FinalPath(const fs::path& path) {
    // An empty path stands for the current folder; backup semantics let a folder be opened, and
    // zero access with full sharing only asks for a handle whose name can be read.
    const HANDLE handle = CreateFileW(path.empty() ? L"." : path.c_str(), 0,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return {};
    std::wstring final = FinalPathOf(handle);
    CloseHandle(handle);
    return final;
}

bool SameName(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

// Where `path` would be if it were no link: its folder resolved, then its name.
std::wstring ExpectedFinalPath(const fs::path& path) {
    std::wstring folder = FinalPath(path.has_parent_path() ? path.parent_path() : fs::path(L"."));
    if (folder.empty()) return {};
    if (folder.back() != L'\\') folder += L'\\';
    return folder + path.filename().wstring();
}

} // namespace

bool UnderWine() {
    // Wine's ntdll exports wine_get_version; the answer is cached in a function-local static.
    static const bool wine = [] {
        const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
        return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
    }();
    return wine;
}

bool WineLink(const fs::path& entry) {
    if (!UnderWine()) return false;
    const std::wstring final = FinalPath(entry);
    const std::wstring expected = ExpectedFinalPath(entry);
    return !final.empty() && !expected.empty() && !SameName(final, expected);
}

bool WineHandleElsewhere(void* handle, const fs::path& path) {
    if (!UnderWine()) return false;
    const std::wstring final = FinalPathOf(handle);
    const std::wstring expected = ExpectedFinalPath(path);
    return !final.empty() && !expected.empty() && !SameName(final, expected);
}

} // namespace tt::platform
