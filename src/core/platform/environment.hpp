#pragma once

#include <optional>
#include <string>

namespace tt::platform {

// A variable of the process environment, in UTF-8 (read wide on Windows, so
// that values outside the ANSI code page survive). nullopt when it is unset
// and when it is empty: a shell unsets a variable for one command by
// emptying it (`VAR= program`), Windows' `set VAR=` removes it, and an empty
// folder or date would only stand for the current folder or for nothing.
std::optional<std::string> EnvironmentVariable(const char* name);

} // namespace tt::platform
