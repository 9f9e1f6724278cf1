#pragma once

// The one conversion between the UTF-8 the program works in and the UTF-16
// of Windows' wide calls. Free of <windows.h>, so callers stay free of it.

#include <string>
#include <string_view>

namespace tt::platform {

// Invalid sequences become U+FFFD, as Windows converts them.
std::wstring WideFromUtf8(std::string_view utf8);
std::string Utf8FromWide(std::wstring_view wide);

} // namespace tt::platform
