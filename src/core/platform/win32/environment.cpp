#include "platform/environment.hpp"

#include "platform/win32/wide_text.hpp"
#include "platform/win32/windows_api.hpp"

namespace tt::platform {

std::optional<std::string> EnvironmentVariable(const char* name) {
    const std::wstring wideName = WideFromUtf8(name);
    std::wstring value(64, L'\0');
    for (;;) {
        const DWORD length =
            GetEnvironmentVariableW(wideName.c_str(), value.data(), static_cast<DWORD>(value.size()));
        if (length == 0) return std::nullopt; // unset (ERROR_ENVVAR_NOT_FOUND) or empty
        if (length < value.size()) {
            value.resize(length);
            return Utf8FromWide(value);
        }
        value.resize(length); // too small: length is the size needed, terminator included
    }
}

} // namespace tt::platform
