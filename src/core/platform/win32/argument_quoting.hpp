#pragma once

// Command lines for CreateProcessW that the started program's
// CommandLineToArgvW (or C runtime) splits back into the same arguments.

#include <string>
#include <string_view>

namespace tt::platform {

// `argument` as it stands when nothing in it needs quoting; otherwise quoted,
// its quotes escaped and the backslashes before them doubled.
std::wstring QuotedArgument(std::wstring_view argument);

} // namespace tt::platform
