/*
 * Gives the program its arguments and console output as UTF-8 on Windows. Utf8Arguments splits the
 * wide command line again and converts each argument, falling back on argv. UseUtf8Output sets the
 * console and both standard streams so that UTF-8 bytes reach the screen as written.
 */
#include "platform/command_line.hpp"

#include "platform/win32/wide_text.hpp"
#include "platform/win32/windows_api.hpp"

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>
#include <memory>

namespace tt::platform {

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
    int count = 0;
    // LocalFree releases the array that CommandLineToArgvW allocated on every return.
    const std::unique_ptr<LPWSTR, decltype(&LocalFree)> wide(
        CommandLineToArgvW(GetCommandLineW(), &count), &LocalFree);
    // Only fails when memory runs out; argv is then the best there is.
    if (!wide) return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> arguments;
    arguments.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) arguments.push_back(Utf8FromWide(wide.get()[i]));
    return arguments;
}

void UseUtf8Output() {
    SetConsoleOutputCP(CP_UTF8);
    // Binary mode stops the C runtime from changing the bytes, such as turning "\n" into "\r\n".
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

} // namespace tt::platform
