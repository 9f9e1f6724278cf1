#include "platform/command_line.hpp"

namespace tt::platform {

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}

// Bytes go out as written; the terminal's UTF-8 is the locale's business.
void UseUtf8Output() {}

} // namespace tt::platform
